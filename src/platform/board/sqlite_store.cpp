// The board on one SQLite file: one process, one connection, write-ahead log with
// a full sync at every commit, so an entry answered with 202 survives a kill or a
// power cut.
#include <sqlite3.h>

#include <mutex>

#include "store.h"

namespace zk::board {

namespace {

// Each step of the schema, in order. Never edit a step that has shipped: add one.
const char* const kMigrations[] = {
    // 1: entries, their files and the verification queue.
    "CREATE TABLE entries ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  name TEXT NOT NULL,"
    "  status TEXT NOT NULL DEFAULT 'pending',"
    "  reason TEXT NOT NULL DEFAULT '',"
    "  score INTEGER NOT NULL DEFAULT 0,"
    "  stage_reached INTEGER NOT NULL DEFAULT 0,"
    "  stages TEXT NOT NULL DEFAULT '',"
    "  difficulty TEXT NOT NULL DEFAULT '',"
    "  sorcery TEXT NOT NULL DEFAULT '',"
    "  frames INTEGER NOT NULL DEFAULT 0,"
    "  game_version TEXT NOT NULL DEFAULT '',"
    "  content_hash TEXT NOT NULL UNIQUE,"
    "  token_hash TEXT NOT NULL,"
    "  hidden INTEGER NOT NULL DEFAULT 0,"
    "  submitted_ms INTEGER NOT NULL,"
    "  verified_ms INTEGER NOT NULL DEFAULT 0,"
    "  attempts INTEGER NOT NULL DEFAULT 0,"
    "  verified_by TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX entries_board ON entries (difficulty, status, hidden, score DESC);"
    "CREATE TABLE replays ("
    "  entry_id INTEGER PRIMARY KEY REFERENCES entries (id) ON DELETE CASCADE,"
    "  bytes BLOB NOT NULL);"
    "CREATE TABLE jobs ("
    "  entry_id INTEGER PRIMARY KEY REFERENCES entries (id) ON DELETE CASCADE,"
    "  worker TEXT NOT NULL DEFAULT '',"
    "  lease_until_ms INTEGER NOT NULL DEFAULT 0,"
    "  attempts INTEGER NOT NULL DEFAULT 0);",
};

// The column order matches the indexes that ReadEntry reads.
constexpr const char* kEntryColumns =
    "id, name, status, reason, score, stage_reached, stages, difficulty, sorcery, frames, game_version,"
    " content_hash, hidden, submitted_ms, verified_ms, attempts, verified_by";

class Statement {
 public:
  // Compiles sql for the handle; throws StoreError with SQLite's message when it does not compile.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Parameters are numbered from 1; each Bind returns the statement so calls chain.
  Statement& Bind(int k, int64_t v) {
    sqlite3_bind_int64(s_, k, v);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away before Step.
  Statement& Bind(int k, const std::string& v) {
    sqlite3_bind_text(s_, k, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int k, const std::string& v) {
    sqlite3_bind_blob(s_, k, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    // Any other result, including a database still busy after the timeout, throws.
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  int64_t Int(int k) { return sqlite3_column_int64(s_, k); }
  // Read as a blob with its byte count, so text and binary columns alike keep every byte; a NULL
  // gives the empty string.
  std::string Text(int k) {
    const void* p = sqlite3_column_blob(s_, k);
    const int n = sqlite3_column_bytes(s_, k);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Reads a row selected with kEntryColumns; hidden is stored as 0 or 1.
Entry ReadEntry(Statement& s) {
  Entry e;
  e.id = s.Int(0);
  e.name = s.Text(1);
  e.status = s.Text(2);
  e.verdict.accepted = e.status == "accepted";
  e.verdict.reason = s.Text(3);
  e.verdict.score = s.Int(4);
  e.verdict.stageReached = static_cast<int>(s.Int(5));
  e.verdict.stages = s.Text(6);
  e.verdict.difficulty = s.Text(7);
  e.verdict.sorcery = s.Text(8);
  e.verdict.frames = s.Int(9);
  e.verdict.gameVersion = s.Text(10);
  e.contentHash = s.Text(11);
  e.hidden = s.Int(12) != 0;
  e.submittedMs = s.Int(13);
  e.verifiedMs = s.Int(14);
  e.attempts = static_cast<int>(s.Int(15));
  e.verifiedBy = s.Text(16);
  return e;
}

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::string& path) {
    // FULLMUTEX makes SQLite serialise use of the one handle as well.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite usually returns a handle even when opening fails, so the message is taken from it
      // before it is closed.
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open the database " + path + ": " + why);
    }
    // Waits up to 5000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // SQLite leaves foreign keys off on each new connection; the ON DELETE CASCADE from entries to
    // replays and jobs needs them on.
    Exec("PRAGMA foreign_keys=ON");
  }
  ~SqliteStore() override { sqlite3_close(db_); }

  void Migrate() override {
    std::lock_guard lock(mu_);
    Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms INTEGER NOT NULL)");
    // 0 when the file has never been migrated.
    const int have = VersionLocked();
    const int want = static_cast<int>(std::size(kMigrations));
    if (have > want)
      throw StoreError("the database has schema version " + std::to_string(have) + ", newer than this zkboard (" +
                       std::to_string(want) + ")");
    for (int v = have + 1; v <= want; ++v) {
      // Each step commits with its own version row, so a step is applied wholly or not at all, and
      // a failure keeps the earlier steps.
      Transaction t(*this);
      // sqlite3_exec runs every statement of the step in turn.
      Exec(kMigrations[v - 1]);
      Statement(db_, "INSERT INTO schema_migrations (version, applied_ms) VALUES (?, ?)")
          .Bind(1, v)
          .Bind(2, NowMs())
          .Step();
      t.Commit();
    }
    // One process owns a SQLite board: a job left claimed was its own, by a run
    // that was killed. It is claimed again at once (counting as an attempt).
    Exec("UPDATE jobs SET lease_until_ms = 0");
  }

  int SchemaVersion() override {
    std::lock_guard lock(mu_);
    return VersionLocked();
  }

  bool Insert(const NewEntry& e, int64_t& id) override {
    std::lock_guard lock(mu_);
    // The duplicate check and the inserts share one transaction under the mutex, so two
    // submissions of the same file cannot both insert.
    Transaction t(*this);
    {
      Statement s(db_, "SELECT id FROM entries WHERE content_hash = ?");
      s.Bind(1, e.contentHash);
      // The file is already stored: its id is returned with false, and leaving the scope rolls
      // back the unused transaction.
      if (s.Step()) {
        id = s.Int(0);
        return false;
      }
    }
    {
      Statement s(
          db_, "INSERT INTO entries (name, content_hash, token_hash, submitted_ms) VALUES (?, ?, ?, ?) RETURNING id");
      s.Bind(1, e.name).Bind(2, e.contentHash).Bind(3, e.tokenHash).Bind(4, NowMs());
      if (!s.Step()) throw StoreError("sqlite: the new entry has no id");
      id = s.Int(0);
      // Steps the statement to completion after its id is read.
      while (s.Step()) {}
    }
    Statement(db_, "INSERT INTO replays (entry_id, bytes) VALUES (?, ?)").Bind(1, id).BindBlob(2, e.replay).Step();
    Statement(db_, "INSERT INTO jobs (entry_id) VALUES (?)").Bind(1, id).Step();
    t.Commit();
    return true;
  }

  std::optional<Entry> Get(int64_t id) override {
    std::lock_guard lock(mu_);
    Statement s(db_, (std::string("SELECT ") + kEntryColumns + " FROM entries WHERE id = ?").c_str());
    s.Bind(1, id);
    // nullopt when no entry has that id.
    if (!s.Step()) return std::nullopt;
    return ReadEntry(s);
  }

  std::optional<std::string> Replay(int64_t id) override {
    std::lock_guard lock(mu_);
    // A hidden or missing entry gives nullopt.
    Statement s(
        db_, "SELECT r.bytes FROM replays r JOIN entries e ON e.id = r.entry_id WHERE r.entry_id = ? AND e.hidden = 0");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
  }

  std::vector<Entry> Board(const std::string& difficulty, int limit) override {
    std::lock_guard lock(mu_);
    // Each name's best accepted run only, with ties going to the earlier submission and then the
    // lower id; the limit counts names.
    Statement s(db_,
                (std::string("SELECT ") + kEntryColumns +
                 " FROM (SELECT *, ROW_NUMBER() OVER (PARTITION BY name ORDER BY score DESC, submitted_ms, id) AS rn"
                 "       FROM entries WHERE difficulty = ? AND status = 'accepted' AND hidden = 0)"
                 " WHERE rn = 1 ORDER BY score DESC, submitted_ms, id LIMIT ?")
                    .c_str());
    s.Bind(1, difficulty).Bind(2, limit);
    std::vector<Entry> out;
    while (s.Step()) out.push_back(ReadEntry(s));
    return out;
  }

  DeleteResult Delete(int64_t id, const std::string& tokenHash) override {
    std::lock_guard lock(mu_);
    Transaction t(*this);
    Statement s(db_, "SELECT token_hash FROM entries WHERE id = ?");
    s.Bind(1, id);
    // The early returns leave the transaction to the destructor, which rolls it back.
    if (!s.Step()) return DeleteResult::NotFound;
    if (s.Text(0) != tokenHash) return DeleteResult::WrongToken;
    // With foreign keys on, the cascade removes the entry's replay and job.
    Statement(db_, "DELETE FROM entries WHERE id = ?").Bind(1, id).Step();
    t.Commit();
    return DeleteResult::Deleted;
  }

  bool SetHidden(int64_t id, bool hidden) override {
    std::lock_guard lock(mu_);
    Statement(db_, "UPDATE entries SET hidden = ? WHERE id = ?").Bind(1, hidden ? 1 : 0).Bind(2, id).Step();
    // SQLite counts the rows the UPDATE matched even when the value was already set, so this is
    // true whenever the id exists.
    return sqlite3_changes(db_) > 0;
  }

  std::optional<Job> Claim(const std::string& worker, int leaseSeconds, int maxAttempts) override {
    std::lock_guard lock(mu_);
    // One transaction covers the whole loop. The mutex and BEGIN IMMEDIATE keep other claims out
    // meanwhile, so no row lock is needed.
    Transaction t(*this);
    for (;;) {
      // Leases are timed by this process's clock.
      const int64_t now = NowMs();
      Statement s(
          db_, "SELECT entry_id, attempts FROM jobs WHERE worker = '' OR lease_until_ms < ? ORDER BY entry_id LIMIT 1");
      s.Bind(1, now);
      if (!s.Step()) {
        t.Commit();  // keeps the refusals made on the way
        return std::nullopt;
      }
      Job job;
      job.id = s.Int(0);
      const int attempts = static_cast<int>(s.Int(1));
      // With maxAttempts 3, a job found with 3 attempts is removed and its entry refused here, and
      // the loop looks for the next job.
      if (attempts >= maxAttempts) {
        RefuseLocked(job.id, "the verification was started " + std::to_string(attempts) +
                                 " times and never finished (the verifier stopped)");
        continue;
      }
      // Counted at claim time, so a verifier killed mid-run still uses up an attempt.
      job.attempt = attempts + 1;
      // For example, a lease of 120 seconds runs until now + 120000 ms.
      Statement(db_, "UPDATE jobs SET worker = ?, lease_until_ms = ?, attempts = ? WHERE entry_id = ?")
          .Bind(1, worker)
          .Bind(2, now + int64_t{leaseSeconds} * 1000)
          .Bind(3, job.attempt)
          .Bind(4, job.id)
          .Step();
      Statement(db_, "UPDATE entries SET attempts = ? WHERE id = ?").Bind(1, job.attempt).Bind(2, job.id).Step();
      Statement r(db_, "SELECT bytes FROM replays WHERE entry_id = ?");
      r.Bind(1, job.id);
      // A missing replay row leaves job.replay empty.
      if (r.Step()) job.replay = r.Text(0);
      t.Commit();
      return job;
    }
  }

  bool Finish(int64_t id, const std::string& worker, const Verdict& v) override {
    std::lock_guard lock(mu_);
    Transaction t(*this);
    // Only the worker holding the claim may finish. If another worker has taken the job since,
    // nothing changes and false is returned.
    Statement(db_, "DELETE FROM jobs WHERE entry_id = ? AND worker = ?").Bind(1, id).Bind(2, worker).Step();
    if (sqlite3_changes(db_) == 0) return false;
    Statement(db_,
              "UPDATE entries SET status = ?, reason = ?, score = ?, stage_reached = ?, stages = ?, difficulty = ?,"
              " sorcery = ?, frames = ?, game_version = ?, verified_ms = ?, verified_by = ? WHERE id = ?")
        .Bind(1, std::string(v.accepted ? "accepted" : "refused"))
        .Bind(2, v.reason)
        .Bind(3, v.score)
        .Bind(4, v.stageReached)
        .Bind(5, v.stages)
        .Bind(6, v.difficulty)
        .Bind(7, v.sorcery)
        .Bind(8, v.frames)
        .Bind(9, v.gameVersion)
        .Bind(10, NowMs())
        .Bind(11, worker)
        .Bind(12, id)
        .Step();
    t.Commit();
    return true;
  }

  int64_t QueueLength() override {
    std::lock_guard lock(mu_);
    // Claimed jobs are counted too.
    Statement s(db_, "SELECT COUNT(*) FROM jobs");
    s.Step();
    return s.Int(0);
  }

 private:
  // BEGIN IMMEDIATE ... COMMIT; rolled back when left without Commit (an error).
  class Transaction {
   public:
    // IMMEDIATE takes the write lock at BEGIN, so the transaction cannot fail later while
    // upgrading from reading to writing.
    explicit Transaction(SqliteStore& s) : s_(s) { s_.Exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
      // Calls sqlite3_exec directly and ignores its result, since a destructor must not throw.
      if (!done_) sqlite3_exec(s_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      s_.Exec("COMMIT");
      done_ = true;
    }

   private:
    SqliteStore& s_;
    bool done_ = false;
  };

  // Runs one or more statements that return no rows; throws StoreError with SQLite's message.
  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string why = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      throw StoreError("sqlite: " + why);
    }
  }

  // The caller holds mu_. sqlite_master is probed first, so a file without schema_migrations
  // reports 0 instead of an error.
  int VersionLocked() {
    Statement probe(db_, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'schema_migrations'");
    probe.Step();
    if (probe.Int(0) == 0) return 0;
    Statement s(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    s.Step();
    return static_cast<int>(s.Int(0));
  }

  void RefuseLocked(int64_t id, const std::string& reason) {
    // Runs inside the caller's transaction and under its lock; the entry stays, with status
    // refused and the given reason.
    Statement(db_, "DELETE FROM jobs WHERE entry_id = ?").Bind(1, id).Step();
    Statement(db_, "UPDATE entries SET status = 'refused', reason = ?, verified_ms = ? WHERE id = ?")
        .Bind(1, reason)
        .Bind(2, NowMs())
        .Bind(3, id)
        .Step();
  }

  sqlite3* db_ = nullptr;
  // Every public call holds this for its whole run, so transactions from different threads never
  // interleave on the one connection.
  std::recursive_mutex mu_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace zk::board
