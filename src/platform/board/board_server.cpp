/*
 * Runs the board's web side: routes for submitting, reading, deleting and moderating entries, an
 * HTML page, an optional mount of the browser edition, and a pool of verifier threads. A POST
 * passes the per-address RateLimiter and the name and replay checks, goes to Store::Insert, and
 * wakes the VerifierPool. The pool's threads claim the entry, re-play it in a child process and
 * store the verdict. Each stored verdict, deletion, hide or unhide calls Changed, which bumps the
 * generation that Cached compares, so the page and JSON are rebuilt right after a change or at
 * most once a second otherwise. The constructor registers the routes; Run binds and blocks until
 * Stop.
 */
#include "board_server.h"

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

#include "digest.h"
#include "names.h"

namespace zk::board {

namespace {

using nlohmann::json;

// httplib's server with its listening socket in reach: the library listens with a
// queue of 5 connections, and a burst of readers beyond that waits for the SYN
// retries (1, 3, 7 ... seconds). Listening again on the same socket makes it longer.
class Http : public httplib::Server {
 public:
  // This must run between bind_to_port and listen_after_bind, as Run does. Before binding, the
  // socket is INVALID_SOCKET and nothing happens; listen on a socket that is already listening
  // only raises its backlog to SOMAXCONN.
  void LengthenListenQueue() {
    const socket_t s = svr_sock_;
    if (s != INVALID_SOCKET) ::listen(s, SOMAXCONN);
  }
};

// The page links the difficulties in this order; IsDifficulty accepts exactly these three.
const char* const kDifficulties[] = {"EASY", "NORMAL", "HARD"};

bool IsDifficulty(const std::string& d) { return d == "EASY" || d == "NORMAL" || d == "HARD"; }

// Seconds on the steady clock, not wall time, so rate-limit refills and cache ages do not jump
// when the system clock is set.
double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds since the epoch become UTC to the second; the fraction is cut off, so 1000 ms and
// 1999 ms give the same string.
std::string IsoTime(int64_t ms) {
  const time_t t = static_cast<time_t>(ms / 1000);
  tm parts{};
  gmtime_r(&t, &parts);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return buf;
}

// WatchUrl puts this path unencoded into its query; the page escapes the result when it writes it
// into an attribute.
std::string ReplayUrl(int64_t id) { return "/api/v1/replays/" + std::to_string(id) + ".zkr"; }
// The browser edition plays the replay its page is given by URL.
std::string WatchUrl(int64_t id) { return "/play/?replay=" + ReplayUrl(id); }

// "1,2,1" as the selection screen names the choices.
std::string SorceryNames(const std::string& code) {
  static const char* const primary[] = {"GENOCIDE", "DESTROY"};
  static const char* const secondary[] = {"LASER", "NAPALM"};
  static const char* const option[] = {"RAIN OF FIRE", "FIRE WALL", "FLASH MOVE"};
  // Only the five-character form is translated; the separator positions are not checked. Anything
  // else, or a digit out of range, is shown as it came. For example, "1,2,1" gives p=0, s=1, o=0,
  // that is "GENOCIDE / NAPALM / RAIN OF FIRE".
  if (code.size() != 5) return code;
  const int p = code[0] - '1', s = code[2] - '1', o = code[4] - '1';
  if (p < 0 || p > 1 || s < 0 || s > 1 || o < 0 || o > 2) return code;
  return std::string(primary[p]) + " / " + secondary[s] + " / " + option[o];
}

std::string StageWords(int stageReached) {
  // Four is the same threshold EntryJson uses for "cleared".
  if (stageReached >= 4) return "all cleared";
  return "stage " + std::to_string(stageReached);
}

// Which fields appear depends on status. A pending entry has no attempts yet, a refused one adds
// its reason, and only an accepted one carries the verdict's numbers. The download link appears
// once the entry is decided and not hidden, and the watch link only when the browser edition is
// served.
json EntryJson(const Entry& e, bool withWatch) {
  json j;
  j["id"] = e.id;
  j["name"] = e.name;
  j["status"] = e.status;
  j["submitted_at"] = IsoTime(e.submittedMs);
  j["content_hash"] = e.contentHash;
  if (e.hidden) j["hidden"] = true;
  if (e.status != "pending") j["attempts"] = e.attempts;
  if (e.status == "refused") j["reason"] = e.verdict.reason;
  if (e.status == "accepted") {
    const Verdict& v = e.verdict;
    j["score"] = v.score;
    j["stage_reached"] = v.stageReached;
    j["stages"] = v.stages;
    j["cleared"] = v.stageReached >= 4;
    j["difficulty"] = v.difficulty;
    j["sorcery"] = v.sorcery;
    j["sorcery_names"] = SorceryNames(v.sorcery);
    j["frames"] = v.frames;
    j["game_version"] = v.gameVersion;
    j["verified_at"] = IsoTime(e.verifiedMs);
  }
  if (e.status != "pending" && !e.hidden) {
    j["replay_url"] = ReplayUrl(e.id);
    if (withWatch) j["watch_url"] = WatchUrl(e.id);
  }
  return j;
}

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // Names are escaped as JSON; with nosniff no browser reads the text as a page.
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void SendError(httplib::Response& res, int status, const std::string& why) { SendJson(res, status, {{"error", why}}); }

bool ParseId(const std::string& text, int64_t& id) {
  // The route's regex has already admitted only digits, and 18 of them stay within int64 for
  // stoll. The final test rejects "0" and "000".
  if (text.empty() || text.size() > 18) return false;
  id = std::stoll(text);
  return id > 0;
}

}  // namespace

// ---- rate limits -------------------------------------------------------------------

bool RateLimiter::Allow(const std::string& address) {
  // The clock is read before the lock is taken, so a thread that waits for the lock charges from
  // the time it arrived.
  const double now = MonotonicSeconds();
  std::lock_guard lock(mu_);
  // Buckets that have refilled say nothing any more: they are dropped, and with
  // them the address.
  if (now - lastSweep_ > 60) {
    lastSweep_ = now;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double refilled = it->second.tokens + (now - it->second.atSeconds) * perMinute_ / 60.0;
      it = refilled >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  // A new address starts with a full bucket of burst tokens.
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  // Tokens come back at perMinute/60 per second, up to the burst. Example at 6 per minute: 0.5
  // tokens left, 5 s later 0.5 + 5 * 0.1 = 1.0, so the request passes and leaves 0.
  b.tokens = std::min(burst_, b.tokens + (now - b.atSeconds) * perMinute_ / 60.0);
  b.atSeconds = now;
  // Below one token the request is refused without being charged.
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

// ---- verifiers -----------------------------------------------------------------------

VerifierPool::VerifierPool(Store& store, std::string exe, std::string dataDir, ChildLimits limits, int leaseSeconds,
                           int maxAttempts)
    : store_(store),
      exe_(std::move(exe)),
      dataDir_(std::move(dataDir)),
      limits_(limits),
      leaseSeconds_(leaseSeconds),
      maxAttempts_(maxAttempts) {}

VerifierPool::~VerifierPool() { Stop(); }

void VerifierPool::Start(int threads, const std::string& workerPrefix) {
  // Workers are named prefix/1 to prefix/n; a second call adds further threads to the same pool.
  for (int k = 0; k < threads; ++k) {
    const std::string worker = workerPrefix + "/" + std::to_string(k + 1);
    threads_.emplace_back([this, worker] { Run(worker); });
  }
}

// Wake-ups are counted, not only signalled, so a Wake that arrives while every thread is busy is
// still seen by the next thread to loop.
void VerifierPool::Wake() {
  std::lock_guard lock(mu_);
  ++pending_;
  wake_.notify_one();
}

void VerifierPool::Stop() {
  {
    std::lock_guard lock(mu_);
    // stop_ is set under the lock that waiters test it under, so no thread can miss it between its
    // test and its wait. threads_ is cleared afterwards, so the destructor's call after an
    // explicit Stop finds nothing to join.
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void VerifierPool::Run(const std::string& worker) {
  for (;;) {
    {
      std::lock_guard lock(mu_);
      if (stop_) return;
      // One wake-up is consumed per pass, even if the claim then finds nothing.
      if (pending_ > 0) --pending_;
    }
    std::optional<Job> job;
    try {
      // Claim leases an entry to this worker for leaseSeconds_ and is given maxAttempts_. If it
      // throws, the error is logged and the pass goes on as if the queue were empty.
      job = store_.Claim(worker, leaseSeconds_, maxAttempts_);
    } catch (const std::exception& e) {
      std::cerr << "zkboard: " << worker << ": cannot claim a job: " << e.what() << "\n";
    }
    if (!job) {
      // Other servers and verifiers may fill the queue too: look again now and then.
      std::unique_lock lock(mu_);
      // The wait ends early on Stop or on a Wake. Otherwise it ends after a second, so entries
      // queued by other processes are still found.
      wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stop_ || pending_ > 0; });
      continue;
    }
    const auto start = std::chrono::steady_clock::now();
    // The re-play runs with no lock held; the measured time only feeds the log line.
    const Verdict v = VerifyInChild(exe_, dataDir_, job->replay, limits_);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    try {
      // Finish reports false when this worker no longer held the entry; the verdict is still
      // logged. onFinished_ runs only when Finish returns, so a failed store leaves the cached
      // board as it was.
      const bool kept = store_.Finish(job->id, worker, v);
      if (onFinished_) onFinished_();
      std::cerr << "zkboard: " << worker << ": entry " << job->id << " "
                << (v.accepted ? "accepted, score " + std::to_string(v.score) : "refused: " + v.reason) << " ("
                << static_cast<int>(took * 1000) << " ms)" << (kept ? "" : "; the job had passed to another verifier")
                << "\n";
    } catch (const std::exception& e) {
      std::cerr << "zkboard: " << worker << ": cannot store the verdict of entry " << job->id << ": " << e.what()
                << " (it will be verified again)\n";
    }
  }
}

// ---- the page --------------------------------------------------------------------------

std::string RenderBoardPage(const std::string& difficulty, const std::vector<Entry>& entries, bool withWatchLinks) {
  // Each text taken from an entry, and the difficulty, goes through EscapeHtml. Ranks are simply
  // the order in which the caller passes the entries.
  std::string h;
  h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  h += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  h += "<title>Zelka Kalden score board: " + EscapeHtml(difficulty) + "</title>\n";
  h += "<style>body{font-family:sans-serif;margin:2em auto;max-width:60em;padding:0 1em}"
       "table{border-collapse:collapse;width:100%}th,td{padding:.3em .6em;text-align:left;border-bottom:1px solid #ccc}"
       "td.n{text-align:right}</style>\n</head>\n<body>\n";
  h += "<h1>Zelka Kalden score board</h1>\n<p>Difficulty:";
  // The shown difficulty is bold; the others are links to their own page.
  for (const char* d : kDifficulties) {
    if (difficulty == d)
      h += std::string(" <strong>") + d + "</strong>";
    else
      h += std::string(" <a href=\"/?difficulty=") + d + "\">" + d + "</a>";
  }
  h += "</p>\n";
  if (entries.empty()) {
    h += "<p>No verified scores yet.</p>\n";
  } else {
    h += "<table>\n<thead><tr><th>#</th><th>Name</th><th>Score</th><th>Reached</th><th>Sorcery</th>"
         "<th>Submitted</th><th>Replay</th></tr></thead>\n<tbody>\n";
    int rank = 0;
    for (const Entry& e : entries) {
      ++rank;
      h += "<tr><td class=\"n\">" + std::to_string(rank) + "</td><td>" + EscapeHtml(e.name) + "</td><td class=\"n\">" +
           std::to_string(e.verdict.score) + "</td><td>" + EscapeHtml(StageWords(e.verdict.stageReached)) +
           "</td><td>" + EscapeHtml(SorceryNames(e.verdict.sorcery)) + "</td><td>" + IsoTime(e.submittedMs) +
           "</td><td><a href=\"" + ReplayUrl(e.id) + "\">download</a>";
      if (withWatchLinks) h += " <a href=\"" + EscapeHtml(WatchUrl(e.id)) + "\">watch</a>";
      h += "</td></tr>\n";
    }
    h += "</tbody>\n</table>\n";
  }
  h += "<p>Every score here was computed by the board itself, by re-playing the submitted replay with the "
       "game. The board keeps the name, the replay and the time of each entry.</p>\n";
  h += "<p>JSON: <a href=\"/api/v1/scores?difficulty=" + EscapeHtml(difficulty) +
       "\">/api/v1/scores?difficulty=" + EscapeHtml(difficulty) + "</a></p>\n</body>\n</html>\n";
  return h;
}

// ---- the server ---------------------------------------------------------------------------

BoardServer::BoardServer(Store& store, VerifierPool* verifiers, ServerOptions options)
    : store_(store),
      verifiers_(verifiers),
      options_(std::move(options)),
      limiter_(options_.submitsPerMinute, options_.submitBurst),
      http_(std::make_unique<Http>()) {
  // Verdicts arrive on verifier threads, so Changed bumps an atomic generation there; this is how
  // a new verdict reaches the cached board before the second is up.
  Routes();
  if (verifiers_) verifiers_->OnFinished([this] { Changed(); });
}

BoardServer::~BoardServer() = default;

std::string BoardServer::Cached(const std::string& key, const std::function<std::string()>& make) {
  const double now = MonotonicSeconds();
  // The generation is read before make runs. If a Changed lands while the body is being built, the
  // body is stored under the old number and the next request rebuilds it. Two requests that miss
  // together may both build the body; the later one's is stored.
  const uint64_t generation = generation_;
  {
    std::lock_guard lock(cacheMu_);
    auto it = cache_.find(key);
    // A hit needs the same generation and an age under 1.0 s. Example: a body built at generation
    // 5 is rebuilt after a verdict moves the generation to 6, even if it is only 0.3 s old.
    if (it != cache_.end() && it->second.generation == generation && now - it->second.atSeconds < 1.0)
      return it->second.body;
  }
  std::string body = make();
  std::lock_guard lock(cacheMu_);
  cache_[key] = CacheEntry{body, now, generation};
  return body;
}

// This makes listen_after_bind return, so Run returns true.
void BoardServer::Stop() { http_->stop(); }

bool BoardServer::Run(std::string& error) {
  // Binding comes first so that the listen queue can be lengthened before connections are
  // accepted.
  if (!http_->bind_to_port(options_.host, options_.port)) {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
  }
  static_cast<Http&>(*http_).LengthenListenQueue();
  std::cerr << "zkboard: listening on http://" << options_.host << ":" << options_.port << "/\n";
  if (!http_->listen_after_bind()) {
    error = "the server stopped unexpectedly";
    return false;
  }
  return true;
}

std::string BoardServer::ClientAddress(const void* request) const {
  const auto& req = *static_cast<const httplib::Request*>(request);
  if (options_.trustProxy && req.has_header("X-Forwarded-For")) {
    // The address the proxy in front of us added is the last one.
    std::string chain = req.get_header_value("X-Forwarded-For");
    const size_t comma = chain.rfind(',');
    if (comma != std::string::npos) chain = chain.substr(comma + 1);
    const size_t a = chain.find_first_not_of(' '), b = chain.find_last_not_of(' ');
    if (a != std::string::npos) return chain.substr(a, b - a + 1);
  }
  return req.remote_addr;
}

void BoardServer::Routes() {
  httplib::Server& s = *http_;
  const int threads = options_.httpThreads;
  // Each connection is handled on a pool of httpThreads threads.
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  // A body longer than a replay can be is refused by httplib with 413, before any route runs; the
  // error handler words it.
  s.set_payload_max_length(MaxReplayBytes());
  s.set_keep_alive_timeout(2);
  s.set_keep_alive_max_count(100);
  s.set_read_timeout(10);
  s.set_write_timeout(10);
  const bool watch = !options_.siteDir.empty();

  // Store errors become 503 and other exceptions 500. Both are logged, and the message is sent in
  // the "error" field.
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string why = "internal error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const StoreError& e) {
      why = std::string("the database is unavailable: ") + e.what();
      std::cerr << "zkboard: " << why << "\n";
      SendError(res, 503, why);
      return;
    } catch (const std::exception& e) { why = e.what(); } catch (...) {
    }
    std::cerr << "zkboard: " << why << "\n";
    SendError(res, 500, why);
  });
  // Errors httplib answers itself (a body over the limit, no such path) get a
  // reason too.
  s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
    // A route that already wrote its own error body keeps it; only httplib's bare answers get a
    // reason here.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    std::string why = "error";
    // A file posted as a form arrives with this content type; its 413 gets a hint about the right
    // one.
    if (res.status == 413 && req.get_header_value("Content-Type") == "application/x-www-form-urlencoded")
      why = "send the replay as it is, with Content-Type: application/octet-stream";
    else if (res.status == 413)
      why = "the body is larger than a replay can be (" + std::to_string(MaxReplayBytes()) + " bytes)";
    else if (res.status == 404)
      why = "not found";
    else if (res.status == 400)
      why = "bad request";
    SendError(res, res.status, why);
    return httplib::Server::HandlerResponse::Handled;
  }));
  // Any page may read the board and submit to it: the API has no cookies to steal.
  s.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    // rfind at position 0 is a prefix test, so only API answers get the open origin header.
    if (req.path.rfind("/api/", 0) == 0) res.set_header("Access-Control-Allow-Origin", "*");
  });
  // Browsers send this preflight before a DELETE or a request with custom headers; the answer
  // lists what the API accepts and lets it be remembered for a day.
  s.Options(R"(/api/v1/.*)", [](const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Deletion-Token, Authorization");
    res.set_header("Access-Control-Max-Age", "86400");
  });

  s.Get("/", [this, watch](const httplib::Request& req, httplib::Response& res) {
    // No parameter means NORMAL; an unknown difficulty gets a small 404 page, not the board.
    std::string d = req.has_param("difficulty") ? req.get_param_value("difficulty") : "NORMAL";
    if (!IsDifficulty(d)) {
      res.status = 404;
      res.set_content(
          "<!DOCTYPE html><title>No such board</title><p>No such difficulty. <a href=\"/\">The board</a></p>",
          "text/html; charset=utf-8");
      return;
    }
    // The policy allows nothing but the inline style block that the page carries.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    res.set_header("X-Content-Type-Options", "nosniff");
    // The page shows the top 100 and is cached under its difficulty.
    res.set_content(Cached("page:" + d, [&] { return RenderBoardPage(d, store_.Board(d, 100), watch); }),
                    "text/html; charset=utf-8");
  });

  s.Get("/api/v1/health", [this](const httplib::Request&, httplib::Response& res) {
    // Health is not cached: every call asks the store for its schema and queue length.
    SendJson(res, 200, {{"ok", true}, {"schema", store_.SchemaVersion()}, {"queue", store_.QueueLength()}});
  });

  s.Get("/api/v1/scores", [this, watch](const httplib::Request& req, httplib::Response& res) {
    const std::string d = req.has_param("difficulty") ? req.get_param_value("difficulty") : "NORMAL";
    if (!IsDifficulty(d)) return SendError(res, 400, "difficulty is EASY, NORMAL or HARD");
    int limit = 100;
    if (req.has_param("limit")) {
      const std::string l = req.get_param_value("limit");
      // Up to four digits are taken before stoi, so stoi cannot fail or overflow. "0500" gives
      // 500, while "10000" is refused by its length.
      if (l.empty() || l.size() > 4 || l.find_first_not_of("0123456789") != std::string::npos)
        return SendError(res, 400, "limit is a number from 1 to 1000");
      limit = std::stoi(l);
      if (limit < 1 || limit > 1000) return SendError(res, 400, "limit is a number from 1 to 1000");
    }
    res.set_header("X-Content-Type-Options", "nosniff");
    // Each difficulty and limit pair has its own cache entry.
    res.set_content(Cached("json:" + d + ":" + std::to_string(limit),
                           [&] {
                             json list = json::array();
                             int rank = 0;
                             for (const Entry& e : store_.Board(d, limit)) {
                               json j = EntryJson(e, watch);
                               j["rank"] = ++rank;
                               list.push_back(std::move(j));
                             }
                             return json{{"difficulty", d}, {"entries", std::move(list)}}.dump();
                           }),
                    "application/json; charset=utf-8");
  });

  s.Post("/api/v1/scores", [this](const httplib::Request& req, httplib::Response& res) {
    // The rate limit comes before any other check, so even a refused or malformed submission
    // spends a token.
    if (!limiter_.Allow(ClientAddress(&req)))
      return SendError(res, 429, "too many submissions from this address; wait a minute");
    std::string name;
    // CheckName returns an empty reason when the name is usable and writes the form to keep into
    // name.
    if (const std::string why = CheckName(req.get_param_value("name"), name); !why.empty())
      return SendError(res, 400, why);
    const std::vector<uint8_t> bytes(req.body.begin(), req.body.end());
    if (const std::string why = CheckReplayBytes(bytes); !why.empty()) return SendError(res, 422, why);
    NewEntry e;
    e.name = name;
    e.replay = req.body;
    e.contentHash = Sha256Hex(req.body);
    // The token is returned only in this answer; the store keeps its SHA-256, which DELETE
    // compares.
    const std::string token = RandomToken();
    e.tokenHash = Sha256Hex(token);
    int64_t id = 0;
    // Insert returns false for a replay already stored and sets id to that entry.
    if (!store_.Insert(e, id)) {
      // The same file again: one entry, under the name it was first sent with.
      const auto old = store_.Get(id);
      // Nothing new was queued, so no verifier is woken and no token is given out; an entry the
      // store cannot return is reported as pending.
      SendJson(res, 200,
               {{"id", id},
                {"status", old ? old->status : "pending"},
                {"duplicate", true},
                {"status_url", "/api/v1/scores/" + std::to_string(id)}});
      return;
    }
    // Without a pool, the entry still waits in the store for verifiers elsewhere.
    if (verifiers_) verifiers_->Wake();
    SendJson(res, 202,
             {{"id", id},
              {"status", "pending"},
              {"deletion_token", token},
              {"status_url", "/api/v1/scores/" + std::to_string(id)}});
  });

  s.Get(R"(/api/v1/scores/(\d+))", [this, watch](const httplib::Request& req, httplib::Response& res) {
    int64_t id = 0;
    if (!ParseId(req.matches[1], id)) return SendError(res, 404, "no such entry");
    const auto e = store_.Get(id);
    if (!e) return SendError(res, 404, "no such entry");
    SendJson(res, 200, EntryJson(*e, watch));
  });

  s.Delete(R"(/api/v1/scores/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    int64_t id = 0;
    if (!ParseId(req.matches[1], id)) return SendError(res, 404, "no such entry");
    const std::string token =
        req.has_header("X-Deletion-Token") ? req.get_header_value("X-Deletion-Token") : req.get_param_value("token");
    if (token.empty()) return SendError(res, 403, "the deletion token is missing (X-Deletion-Token)");
    // The store compares hashes, so the plain token is never kept. Only a real deletion changes
    // the board and bumps the generation.
    switch (store_.Delete(id, Sha256Hex(token))) {
      case DeleteResult::Deleted: Changed(); return SendJson(res, 200, {{"id", id}, {"deleted", true}});
      case DeleteResult::NotFound: return SendError(res, 404, "no such entry");
      case DeleteResult::WrongToken: return SendError(res, 403, "wrong deletion token");
    }
  });

  s.Get(R"(/api/v1/replays/(\d+)\.zkr)", [this](const httplib::Request& req, httplib::Response& res) {
    int64_t id = 0;
    if (!ParseId(req.matches[1], id)) return SendError(res, 404, "no such replay");
    auto bytes = store_.Replay(id);
    if (!bytes) return SendError(res, 404, "no such replay");
    // Downloads are saved as board-ID.zkr.
    res.set_header("Content-Disposition", "attachment; filename=\"board-" + std::to_string(id) + ".zkr\"");
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_content(std::move(*bytes), "application/octet-stream");
  });

  s.Post(R"(/api/v1/admin/scores/(\d+)/(hide|unhide))", [this](const httplib::Request& req, httplib::Response& res) {
    // With no admin token configured, moderation is refused outright, whatever the request sends.
    if (options_.adminToken.empty()) return SendError(res, 403, "moderation is off (the board has no admin token)");
    std::string given = req.get_header_value("Authorization");
    // "Bearer " is 7 characters; the rest is compared with SameSecret.
    if (given.rfind("Bearer ", 0) != 0 || !SameSecret(given.substr(7), options_.adminToken))
      return SendError(res, 403, "wrong admin token");
    int64_t id = 0;
    if (!ParseId(req.matches[1], id)) return SendError(res, 404, "no such entry");
    // The second regex group is either hide or unhide.
    const bool hide = req.matches[2] == "hide";
    if (!store_.SetHidden(id, hide)) return SendError(res, 404, "no such entry");
    Changed();
    std::cerr << "zkboard: entry " << id << (hide ? " hidden" : " shown again") << " by the moderator\n";
    SendJson(res, 200, {{"id", id}, {"hidden", hide}});
  });

  if (!options_.siteDir.empty()) {
    // The browser edition, read-only; httplib refuses paths that climb out of it.
    s.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
    s.set_mount_point("/play/", options_.siteDir);
    // These extensions are given explicit types for the browser edition's files and the replays it
    // loads.
    s.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    s.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    s.set_file_extension_and_mimetype_mapping("zkr", "application/octet-stream");
  }
}

}  // namespace zk::board
