// The board's HTTP side: the JSON API under /api/v1/, the plain HTML page at /,
// the browser edition under /play/, and the verifiers that empty the queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store.h"
#include "verifier.h"

namespace httplib {
class Server;
}

namespace zk::board {

// Submissions per client address: a bucket of `burst` that refills at `perMinute`.
class RateLimiter {
 public:
  RateLimiter(double perMinute, double burst) : perMinute_(perMinute), burst_(burst) {}
  bool Allow(const std::string& address);

 private:
  struct Bucket {
    double tokens;
    double atSeconds;
  };
  double perMinute_, burst_;
  std::mutex mu_;
  std::map<std::string, Bucket> buckets_;  // only while they refill: no address is kept longer
  double lastSweep_ = 0;
};

// Threads that claim jobs and re-play them in child processes until stopped.
class VerifierPool {
 public:
  VerifierPool(Store& store, std::string exe, std::string dataDir, ChildLimits limits, int leaseSeconds,
               int maxAttempts);
  ~VerifierPool();
  void Start(int threads, const std::string& workerPrefix);
  // Called after each verdict is stored (from a verifier thread).
  void OnFinished(std::function<void()> f) { onFinished_ = std::move(f); }
  void Wake();
  void Stop();

 private:
  void Run(const std::string& worker);

  Store& store_;
  std::string exe_, dataDir_;
  ChildLimits limits_;
  int leaseSeconds_, maxAttempts_;
  std::mutex mu_;
  std::condition_variable wake_;
  bool stop_ = false;
  int pending_ = 0;  // wake-ups not yet taken
  std::vector<std::thread> threads_;
  std::function<void()> onFinished_;
};

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8470;
  std::string siteDir;     // the built browser edition, served under /play/ ("" for none)
  std::string adminToken;  // "" turns moderation off
  double submitsPerMinute = 6;
  double submitBurst = 6;
  bool trustProxy = false;  // take the client address from X-Forwarded-For
  int httpThreads = 64;
};

class BoardServer {
 public:
  BoardServer(Store& store, VerifierPool* verifiers, ServerOptions options);
  ~BoardServer();
  // Binds and serves until Stop(); false with a message when the address is taken.
  bool Run(std::string& error);
  void Stop();

 private:
  void Routes();
  std::string ClientAddress(const void* request) const;
  // The board's JSON and page for a second at most (or until something here changes
  // them): under many readers the database is asked once a second, not per request.
  std::string Cached(const std::string& key, const std::function<std::string()>& make);
  void Changed() { ++generation_; }

  Store& store_;
  VerifierPool* verifiers_;
  ServerOptions options_;
  RateLimiter limiter_;
  std::unique_ptr<httplib::Server> http_;
  struct CacheEntry {
    std::string body;
    double atSeconds = 0;
    uint64_t generation = 0;
  };
  std::mutex cacheMu_;
  std::map<std::string, CacheEntry> cache_;
  std::atomic<uint64_t> generation_{0};
};

// The board as a page; exposed for the tests of escaping.
std::string RenderBoardPage(const std::string& difficulty, const std::vector<Entry>& entries, bool withWatchLinks);

}  // namespace zk::board
