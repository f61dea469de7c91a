// The board on PostgreSQL: any number of servers and verifiers share one database.
// Verifiers claim jobs with FOR UPDATE SKIP LOCKED, so two never take the same one;
// leases are timed by the database's clock, so machines need not agree on the time.
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "store.h"

namespace zk::board {

namespace {

// Schema step v is kMigrations[v - 1]. Migrate applies the steps above the version recorded in
// schema_migrations, so steps are only ever appended. Each step is split on ';' before it runs, so
// a step must not hold a ';' inside a string.
const char* const kMigrations[] = {
    // 1: entries, their files and the verification queue.
    "CREATE TABLE entries ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  status TEXT NOT NULL DEFAULT 'pending',"
    "  reason TEXT NOT NULL DEFAULT '',"
    "  score BIGINT NOT NULL DEFAULT 0,"
    "  stage_reached INTEGER NOT NULL DEFAULT 0,"
    "  stages TEXT NOT NULL DEFAULT '',"
    "  difficulty TEXT NOT NULL DEFAULT '',"
    "  sorcery TEXT NOT NULL DEFAULT '',"
    "  frames BIGINT NOT NULL DEFAULT 0,"
    "  game_version TEXT NOT NULL DEFAULT '',"
    "  content_hash TEXT NOT NULL UNIQUE,"
    "  token_hash TEXT NOT NULL,"
    "  hidden BOOLEAN NOT NULL DEFAULT FALSE,"
    "  submitted_ms BIGINT NOT NULL,"
    "  verified_ms BIGINT NOT NULL DEFAULT 0,"
    "  attempts INTEGER NOT NULL DEFAULT 0,"
    "  verified_by TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX entries_board ON entries (difficulty, status, hidden, score DESC);"
    "CREATE TABLE replays ("
    "  entry_id BIGINT PRIMARY KEY REFERENCES entries (id) ON DELETE CASCADE,"
    "  bytes BYTEA NOT NULL);"
    "CREATE TABLE jobs ("
    "  entry_id BIGINT PRIMARY KEY REFERENCES entries (id) ON DELETE CASCADE,"
    "  worker TEXT NOT NULL DEFAULT '',"
    "  lease_until_ms BIGINT NOT NULL DEFAULT 0,"
    "  attempts INTEGER NOT NULL DEFAULT 0);",
};

// The order here is the column order that ReadEntry reads by index.
constexpr const char* kEntryColumns =
    "id, name, status, reason, score, stage_reached, stages, difficulty, sorcery, frames, game_version,"
    " content_hash, hidden, submitted_ms, verified_ms, attempts, verified_by";
// Milliseconds by the database's clock.
constexpr const char* kDbNowMs = "(EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT";

// One result; cleared when it goes.
class Result {
 public:
  // Takes ownership of the PGresult and clears it once on destruction; copying is deleted so it is
  // never cleared twice.
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int Rows() const { return PQntuples(r_); }
  // Uses the value's length rather than a terminating NUL, so binary results keep their zero
  // bytes.
  std::string Text(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col), static_cast<size_t>(PQgetlength(r_, row, col)));
  }
  int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }
  // PostgreSQL writes a boolean in text form as "t" or "f".
  bool Bool(int row, int col) const { return Text(row, col) == "t"; }
  int64_t Affected() const {
    // PQcmdTuples gives an empty string for commands without a row count, which counts as zero.
    const char* n = PQcmdTuples(r_);
    return n && *n ? std::stoll(n) : 0;
  }

 private:
  PGresult* r_;
};

// Parameters as text, except those marked binary (the replay's bytes).
struct Params {
  // values and binary always grow together; binary[k] says whether values[k] is sent as raw bytes.
  std::vector<std::string> values;
  std::vector<int> binary;
  Params& Add(const std::string& v, bool isBinary = false) {
    values.push_back(v);
    binary.push_back(isBinary ? 1 : 0);
    return *this;
  }
  Params& Add(int64_t v) { return Add(std::to_string(v)); }
};

class Connection {
 public:
  // A failed connection is closed here before throwing, because the destructor of a half-built
  // object does not run.
  explicit Connection(const std::string& conninfo) : c_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(c_) != CONNECTION_OK) {
      const std::string why = PQerrorMessage(c_);
      PQfinish(c_);
      throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    // Silences server notices below warning level, such as the one from CREATE TABLE IF NOT EXISTS
    // when the table already exists.
    Run("SET client_min_messages = warning");
  }
  ~Connection() { PQfinish(c_); }
  bool Broken() const { return PQstatus(c_) != CONNECTION_OK; }

  // resultBinary: the columns come back as bytes (for the replay's file).
  std::unique_ptr<Result> Run(const std::string& sql, const Params& p = {}, bool resultBinary = false) {
    // These pointers refer into p's strings, which outlive the call.
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& v : p.values) {
      values.push_back(v.data());
      lengths.push_back(static_cast<int>(v.size()));
    }
    // Parameter types are left for the server to infer; the lengths matter only for the binary
    // parameters.
    PGresult* r = PQexecParams(c_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                               p.binary.data(), resultBinary ? 1 : 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      // A null result means libpq itself failed, so the message is taken from the connection.
      const std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(c_);
      PQclear(r);
      throw StoreError("postgresql: " + why);
    }
    return std::make_unique<Result>(r);
  }

 private:
  PGconn* c_;
};

// Reads a row selected with kEntryColumns; accepted is derived from the status text rather than
// stored on its own.
Entry ReadEntry(const Result& r, int row) {
  Entry e;
  e.id = r.Int(row, 0);
  e.name = r.Text(row, 1);
  e.status = r.Text(row, 2);
  e.verdict.accepted = e.status == "accepted";
  e.verdict.reason = r.Text(row, 3);
  e.verdict.score = r.Int(row, 4);
  e.verdict.stageReached = static_cast<int>(r.Int(row, 5));
  e.verdict.stages = r.Text(row, 6);
  e.verdict.difficulty = r.Text(row, 7);
  e.verdict.sorcery = r.Text(row, 8);
  e.verdict.frames = r.Int(row, 9);
  e.verdict.gameVersion = r.Text(row, 10);
  e.contentHash = r.Text(row, 11);
  e.hidden = r.Bool(row, 12);
  e.submittedMs = r.Int(row, 13);
  e.verifiedMs = r.Int(row, 14);
  e.attempts = static_cast<int>(r.Int(row, 15));
  e.verifiedBy = r.Text(row, 16);
  return e;
}

class PostgresStore : public Store {
 public:
  // One connection is opened at once, so a bad address fails at start-up; open_ starts at 1 to
  // count it.
  explicit PostgresStore(std::string conninfo) : conninfo_(std::move(conninfo)) {
    idle_.push_back(std::make_unique<Connection>(conninfo_));  // fails early on a bad address
  }

  void Migrate() override {
    // The whole migration runs in one transaction, so a failing step leaves no part of itself
    // behind and no version recorded.
    Lease c(*this);
    Tx t(*c);
    // Servers started together migrate one after the other.
    c->Run("SELECT pg_advisory_xact_lock(8470)");
    c->Run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL)");
    // 0 on a new database.
    const int have = static_cast<int>(c->Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")->Int(0, 0));
    const int want = static_cast<int>(std::size(kMigrations));
    // A database migrated by a newer program is refused rather than used with unknown columns.
    if (have > want)
      throw StoreError("the database has schema version " + std::to_string(have) + ", newer than this zkboard (" +
                       std::to_string(want) + ")");
    for (int v = have + 1; v <= want; ++v) {
      for (const std::string& statement : Split(kMigrations[v - 1])) c->Run(statement);
      c->Run("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)", Params().Add(v).Add(NowMs()));
    }
    t.Commit();
  }

  int SchemaVersion() override {
    Lease c(*this);
    return static_cast<int>(c->Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")->Int(0, 0));
  }

  bool Insert(const NewEntry& e, int64_t& id) override {
    Lease c(*this);
    Tx t(*c);
    // With ON CONFLICT DO NOTHING, a file that is already stored returns no row instead of raising
    // an error.
    auto r = c->Run(
        "INSERT INTO entries (name, content_hash, token_hash, submitted_ms) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (content_hash) DO NOTHING RETURNING id",
        Params().Add(e.name).Add(e.contentHash).Add(e.tokenHash).Add(NowMs()));
    // The transaction is ended before the lookup, so the existing id is read outside it. The
    // caller gets that id with false, meaning the same file was already submitted.
    if (r->Rows() == 0) {
      t.Rollback();
      auto old = c->Run("SELECT id FROM entries WHERE content_hash = $1", Params().Add(e.contentHash));
      // The other entry may be deleted between the skipped insert and this lookup.
      if (old->Rows() == 0) throw StoreError("the same file was deleted while being submitted again");
      id = old->Int(0, 0);
      return false;
    }
    id = r->Int(0, 0);
    // The entry, its bytes and its queued job are committed together, so a job never exists
    // without its replay.
    c->Run("INSERT INTO replays (entry_id, bytes) VALUES ($1, $2)", Params().Add(id).Add(e.replay, true));
    c->Run("INSERT INTO jobs (entry_id) VALUES ($1)", Params().Add(id));
    t.Commit();
    return true;
  }

  std::optional<Entry> Get(int64_t id) override {
    Lease c(*this);
    auto r = c->Run(std::string("SELECT ") + kEntryColumns + " FROM entries WHERE id = $1", Params().Add(id));
    if (r->Rows() == 0) return std::nullopt;
    return ReadEntry(*r, 0);
  }

  std::optional<std::string> Replay(int64_t id) override {
    Lease c(*this);
    auto r = c->Run(
        "SELECT r.bytes FROM replays r JOIN entries e ON e.id = r.entry_id WHERE r.entry_id = $1 AND NOT e.hidden",
        Params().Add(id), true);
    // A hidden or missing entry gives nullopt. The query asks for binary results, so the bytes
    // come back raw.
    if (r->Rows() == 0) return std::nullopt;
    return r->Text(0, 0);
  }

  std::vector<Entry> Board(const std::string& difficulty, int limit) override {
    Lease c(*this);
    // ROW_NUMBER keeps each name's best accepted run, with ties going to the earlier submission
    // and then the lower id. For example, a name with runs scoring 700 and 500 shows only the 700.
    // The limit counts names, not runs.
    auto r =
        c->Run(std::string("SELECT ") + kEntryColumns +
                   " FROM (SELECT *, ROW_NUMBER() OVER (PARTITION BY name ORDER BY score DESC, submitted_ms, id) AS rn"
                   "       FROM entries WHERE difficulty = $1 AND status = 'accepted' AND NOT hidden) best"
                   " WHERE rn = 1 ORDER BY score DESC, submitted_ms, id LIMIT $2",
               Params().Add(difficulty).Add(limit));
    std::vector<Entry> out;
    for (int k = 0; k < r->Rows(); ++k) out.push_back(ReadEntry(*r, k));
    return out;
  }

  DeleteResult Delete(int64_t id, const std::string& tokenHash) override {
    Lease c(*this);
    Tx t(*c);
    // FOR UPDATE locks the entry's row until the transaction ends, so concurrent changes to it
    // wait.
    auto r = c->Run("SELECT token_hash FROM entries WHERE id = $1 FOR UPDATE", Params().Add(id));
    // Returning here leaves the transaction to Tx's destructor, which rolls it back.
    if (r->Rows() == 0) return DeleteResult::NotFound;
    if (r->Text(0, 0) != tokenHash) return DeleteResult::WrongToken;
    // ON DELETE CASCADE removes the entry's replay and job with it.
    c->Run("DELETE FROM entries WHERE id = $1", Params().Add(id));
    t.Commit();
    return DeleteResult::Deleted;
  }

  bool SetHidden(int64_t id, bool hidden) override {
    Lease c(*this);
    // True only when a row with that id was updated.
    return c->Run("UPDATE entries SET hidden = $1 WHERE id = $2", Params().Add(hidden ? "true" : "false").Add(id))
               ->Affected() > 0;
  }

  std::optional<Job> Claim(const std::string& worker, int leaseSeconds, int maxAttempts) override {
    Lease c(*this);
    // Each pass is its own transaction, so a refusal is committed before the next job is looked
    // at.
    for (;;) {
      Tx t(*c);
      // A job is free when it was never claimed (worker '') or when its lease has passed by the
      // database's clock. SKIP LOCKED passes over rows that other verifiers are claiming, so each
      // gets a different job or none.
      auto r = c->Run(std::string("SELECT entry_id, attempts FROM jobs WHERE worker = '' OR lease_until_ms < ") +
                      kDbNowMs + " ORDER BY entry_id LIMIT 1 FOR UPDATE SKIP LOCKED");
      if (r->Rows() == 0) return std::nullopt;
      Job job;
      job.id = r->Int(0, 0);
      const int attempts = static_cast<int>(r->Int(0, 1));
      // A job claimed maxAttempts times without a Finish is dropped and its entry refused. With
      // maxAttempts 3, a job found with 3 attempts is refused instead of being started a fourth
      // time.
      if (attempts >= maxAttempts) {
        c->Run("DELETE FROM jobs WHERE entry_id = $1", Params().Add(job.id));
        c->Run(std::string("UPDATE entries SET status = 'refused', reason = $1, verified_ms = ") + kDbNowMs +
                   " WHERE id = $2",
               Params()
                   .Add("the verification was started " + std::to_string(attempts) +
                        " times and never finished (the verifier stopped)")
                   .Add(job.id));
        t.Commit();
        continue;
      }
      // Claims are counted here, not at Finish, so a verifier that dies mid-run still uses up an
      // attempt.
      job.attempt = attempts + 1;
      // The lease is in milliseconds: 120 seconds gives the database's current time plus 120000.
      c->Run(std::string("UPDATE jobs SET worker = $1, lease_until_ms = ") + kDbNowMs +
                 " + $2, attempts = $3 WHERE entry_id = $4",
             Params().Add(worker).Add(int64_t{leaseSeconds} * 1000).Add(job.attempt).Add(job.id));
      c->Run("UPDATE entries SET attempts = $1 WHERE id = $2", Params().Add(job.attempt).Add(job.id));
      auto bytes = c->Run("SELECT bytes FROM replays WHERE entry_id = $1", Params().Add(job.id), true);
      // A job whose replay row is missing keeps an empty replay.
      if (bytes->Rows() > 0) job.replay = bytes->Text(0, 0);
      t.Commit();
      return job;
    }
  }

  bool Finish(int64_t id, const std::string& worker, const Verdict& v) override {
    Lease c(*this);
    Tx t(*c);
    // Only the worker holding the claim can finish. If its lease ran out and another worker took
    // the job, nothing is written and false is returned.
    if (c->Run("DELETE FROM jobs WHERE entry_id = $1 AND worker = $2", Params().Add(id).Add(worker))->Affected() == 0)
      return false;
    c->Run(std::string("UPDATE entries SET status = $1, reason = $2, score = $3, stage_reached = $4, stages = $5,"
                       " difficulty = $6, sorcery = $7, frames = $8, game_version = $9, verified_ms = ") +
               kDbNowMs + ", verified_by = $10 WHERE id = $11",
           Params()
               .Add(v.accepted ? "accepted" : "refused")
               .Add(v.reason)
               .Add(v.score)
               .Add(int64_t{v.stageReached})
               .Add(v.stages)
               .Add(v.difficulty)
               .Add(v.sorcery)
               .Add(v.frames)
               .Add(v.gameVersion)
               .Add(worker)
               .Add(id));
    t.Commit();
    return true;
  }

  int64_t QueueLength() override {
    Lease c(*this);
    // Claimed jobs are counted as well as waiting ones.
    return c->Run("SELECT COUNT(*) FROM jobs")->Int(0, 0);
  }

 private:
  // Upper bound on connections open at once, idle and leased together.
  static constexpr size_t kMaxConnections = 16;

  // A connection from the pool for one call; a broken one is dropped, not returned.
  class Lease {
   public:
    // Take may block until a connection is free, and may throw when a new connection cannot be
    // opened.
    explicit Lease(PostgresStore& s) : s_(s), c_(s.Take()) {}
    // The connection is given back even when the call throws, so no slot is lost.
    ~Lease() { s_.Give(std::move(c_)); }
    Connection* operator->() { return c_.get(); }
    Connection& operator*() { return *c_; }

   private:
    PostgresStore& s_;
    std::unique_ptr<Connection> c_;
  };

  class Tx {
   public:
    // The transaction begins at construction; if Commit is never reached, the destructor rolls it
    // back.
    explicit Tx(Connection& c) : c_(c) { c_.Run("BEGIN"); }
    ~Tx() {
      if (!done_) Rollback();
    }
    void Commit() {
      c_.Run("COMMIT");
      done_ = true;
    }
    // Errors are swallowed and broken connections skipped, because this runs from a destructor,
    // possibly during an exception.
    void Rollback() {
      done_ = true;
      try {
        if (!c_.Broken()) c_.Run("ROLLBACK");
      } catch (const StoreError&) {}
    }

   private:
    Connection& c_;
    bool done_ = false;
  };

  std::unique_ptr<Connection> Take() {
    std::unique_lock lock(mu_);
    // An idle connection is reused first. Otherwise a new one is opened while fewer than
    // kMaxConnections exist. Otherwise the caller waits for Give.
    for (;;) {
      if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
      }
      if (open_ < kMaxConnections) {
        // The slot is counted before the lock is dropped, so concurrent callers cannot open more
        // than the cap; it is released again if connecting throws.
        ++open_;
        lock.unlock();
        try {
          return std::make_unique<Connection>(conninfo_);
        } catch (...) {
          lock.lock();
          --open_;
          throw;
        }
      }
      freed_.wait(lock);
    }
  }

  void Give(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mu_);
    // A broken connection is dropped and its slot freed, so a later Take opens a fresh one.
    if (c && !c->Broken()) {
      idle_.push_back(std::move(c));
    } else {
      --open_;
    }
    // Wakes one waiter in either case: it can take the idle connection or open one in the freed
    // slot.
    freed_.notify_one();
  }

  // Migration steps hold several statements; libpq's parameter form takes one.
  static std::vector<std::string> Split(const std::string& sql) {
    std::vector<std::string> out;
    size_t start = 0;
    // Cuts at every ';' and at the end of the text, dropping pieces that are only whitespace, such
    // as the one after the last ';'.
    for (size_t k = 0; k <= sql.size(); ++k) {
      if (k == sql.size() || sql[k] == ';') {
        const std::string s = sql.substr(start, k - start);
        if (s.find_first_not_of(" \n\t") != std::string::npos) out.push_back(s);
        start = k + 1;
      }
    }
    return out;
  }

  std::string conninfo_;
  std::mutex mu_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  // Counts idle and leased connections together; guarded by mu_.
  size_t open_ = 1;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo) {
  return std::make_unique<PostgresStore>(conninfo);
}

}  // namespace zk::board
