// The board's storage: entries (name, replay, what the re-play computed) and the
// queue of replays waiting to be verified. SQLite and PostgreSQL implement it; the
// server and the verifiers see only this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zk::board {

// A database fault (connection lost, disk full): the request that met it fails
// with a 503 and the server goes on.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a re-play computed, or why the replay was refused.
struct Verdict {
  bool accepted = false;
  std::string reason;  // when refused
  int64_t score = 0;
  int stageReached = 0;  // the last stage played: 1-3, 4 for the ending
  std::string stages;    // the stages played in order, "1,2,3,4"
  std::string difficulty;
  std::string sorcery;  // "P,S,O" as the selection screen numbers them
  int64_t frames = 0;
  std::string gameVersion;
};

struct Entry {
  int64_t id = 0;
  std::string name;
  std::string status;  // "pending", "accepted" or "refused"
  Verdict verdict;     // filled once verified
  std::string contentHash;
  bool hidden = false;
  int64_t submittedMs = 0;
  int64_t verifiedMs = 0;
  int attempts = 0;        // times a verifier claimed it
  std::string verifiedBy;  // the verifier that finished it
};

struct NewEntry {
  std::string name;
  std::string contentHash;
  std::string tokenHash;
  std::string replay;  // the file's bytes
};

struct Job {
  int64_t id = 0;
  int attempt = 0;  // 1 on the first claim
  std::string replay;
};

enum class DeleteResult { Deleted, NotFound, WrongToken };

class Store {
 public:
  virtual ~Store() = default;
  // Brings the schema up to the newest version; each step runs once, in its own
  // transaction, and is recorded in schema_migrations.
  virtual void Migrate() = 0;
  virtual int SchemaVersion() = 0;
  // Stores the entry and its job in one transaction. Returns false (id set to the
  // existing entry) when the same file is already on the board.
  virtual bool Insert(const NewEntry& e, int64_t& id) = 0;
  virtual std::optional<Entry> Get(int64_t id) = 0;
  // The stored file of an entry that is not hidden.
  virtual std::optional<std::string> Replay(int64_t id) = 0;
  // Accepted, visible entries of one difficulty, the best of each name, best
  // first, ties to the earlier submission.
  virtual std::vector<Entry> Board(const std::string& difficulty, int limit) = 0;
  virtual DeleteResult Delete(int64_t id, const std::string& tokenHash) = 0;
  // False when there is no such entry.
  virtual bool SetHidden(int64_t id, bool hidden) = 0;

  // Takes the oldest job that is waiting, or whose verifier's lease ran out. A job
  // already claimed maxAttempts times is refused instead of claimed again.
  virtual std::optional<Job> Claim(const std::string& worker, int leaseSeconds, int maxAttempts) = 0;
  // Stores the verdict and removes the job, if the job is still this worker's.
  virtual bool Finish(int64_t id, const std::string& worker, const Verdict& v) = 0;
  // Jobs waiting or being verified.
  virtual int64_t QueueLength() = 0;
};

// "sqlite:PATH", a bare path, or "postgresql://..." / "postgres://...".
std::unique_ptr<Store> OpenStore(const std::string& url);
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo);

int64_t NowMs();

}  // namespace zk::board
