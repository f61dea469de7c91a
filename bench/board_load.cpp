// board_load: the score board under load on loopback, for bench/board_bench.py.
// R readers fetch the board (JSON and page in turn) as fast as they get answers, S
// submitters send replays that all differ (one input bit each), for T seconds.
// Prints requests per second and p50/p99 latency per kind, then checks that every
// submission answered 202 is on the board exactly once.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Samples {
  std::mutex mu;
  std::vector<double> ms;
  long long errors = 0;
  void Add(const std::vector<double>& v, long long e) {
    std::lock_guard lock(mu);
    ms.insert(ms.end(), v.begin(), v.end());
    errors += e;
  }
  void Print(const char* what, double seconds) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[static_cast<size_t>(q * (ms.size() - 1))]; };
    std::printf("%-8s requests=%zu rps=%.0f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f errors=%lld\n", what, ms.size(),
                ms.size() / seconds, at(0.5), at(0.99), ms.empty() ? 0.0 : ms.back(), errors);
  }
};

// The flag byte of event `event` of record 1 (see src/replay/replay_file.h).
size_t FlagOffset(const std::string& file, int event) {
  size_t offset = 48017;  // record 0 without its texts
  for (int t = 0; t < 3; ++t) {
    const size_t n = static_cast<unsigned char>(file[offset]) | (static_cast<unsigned char>(file[offset + 1]) << 8);
    offset += 2 + n;
  }
  return offset + 16001 * 2 + 2 + static_cast<size_t>(event);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: board_load PORT READERS SUBMITTERS SECONDS REPLAY.zkr\n");
    return 2;
  }
  const int port = std::atoi(argv[1]), readers = std::atoi(argv[2]), submitters = std::atoi(argv[3]);
  const double seconds = std::atof(argv[4]);
  std::ifstream in(argv[5], std::ios::binary);
  const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (base.size() < 100000) {
    std::fprintf(stderr, "board_load: %s is not a replay\n", argv[5]);
    return 2;
  }
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Samples reads, submits;
  std::mutex idsMu;
  std::vector<long long> ids;
  std::atomic<int> nextVariant{0};
  std::atomic<long long> retries{0};
  std::vector<std::thread> threads;
  for (int r = 0; r < readers; ++r) {
    threads.emplace_back([&, r] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_read_timeout(30);
      std::vector<double> ms;
      long long errors = 0;
      for (int k = r; Clock::now() < end; ++k) {
        const auto t0 = Clock::now();
        const char* path = k % 2 ? "/" : "/api/v1/scores?difficulty=NORMAL&limit=100";
        auto res = c.Get(path);
        if (!res) {  // the server closed a kept-alive connection as we reused it: once more
          ++retries;
          res = c.Get(path);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!res || res->status != 200) {
          if (errors++ == 0)
            std::fprintf(stderr, "board_load: a read failed after %.0f ms: %s\n", ms.back(),
                         res ? std::to_string(res->status).c_str() : httplib::to_string(res.error()).c_str());
        }
      }
      reads.Add(ms, errors);
    });
  }
  for (int s = 0; s < submitters; ++s) {
    threads.emplace_back([&, s] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_read_timeout(30);
      std::vector<double> ms;
      long long errors = 0;
      while (Clock::now() < end) {
        const int v = nextVariant++;
        std::string body = base;
        body[FlagOffset(body, 10 + v / 2)] ^= static_cast<char>(v % 2 ? 32 : 64);  // left or right
        const auto t0 = Clock::now();
        const std::string path = "/api/v1/scores?name=load" + std::to_string(s) + "-" + std::to_string(v);
        auto res = c.Post(path, body, "application/octet-stream");
        // A connection closed under us: sending the same file again is safe, the board
        // answers a file it already has with its entry.
        if (!res) {
          ++retries;
          res = c.Post(path, body, "application/octet-stream");
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (res && res->status == 200) {  // our first try had gone through
          const auto j = nlohmann::json::parse(res->body, nullptr, false);
          std::lock_guard lock(idsMu);
          ids.push_back(j.value("id", -1LL));
          continue;
        }
        if (!res || res->status != 202) {
          if (errors++ == 0)
            std::fprintf(stderr, "board_load: a submission failed: %s\n",
                         res ? (std::to_string(res->status) + " " + res->body).c_str()
                             : httplib::to_string(res.error()).c_str());
          continue;
        }
        const auto j = nlohmann::json::parse(res->body, nullptr, false);
        std::lock_guard lock(idsMu);
        ids.push_back(j.value("id", -1LL));
      }
      submits.Add(ms, errors);
    });
  }
  for (auto& t : threads) t.join();
  reads.Print("read", seconds);
  submits.Print("submit", seconds);
  std::printf("retried after a closed connection: %lld\n", retries.load());

  // Every accepted submission is stored once: each id distinct and found.
  const std::set<long long> distinct(ids.begin(), ids.end());
  httplib::Client c("127.0.0.1", port);
  long long lost = 0;
  for (long long id : distinct) {
    auto res = c.Get("/api/v1/scores/" + std::to_string(id));
    if (!res || res->status != 200) ++lost;
  }
  auto health = c.Get("/api/v1/health");
  std::printf("entries sent=%zu distinct=%zu lost=%lld doubled=%zu queue_left=%s\n", ids.size(), distinct.size(), lost,
              ids.size() - distinct.size(),
              health ? std::to_string(nlohmann::json::parse(health->body).value("queue", -1LL)).c_str() : "?");
  return lost == 0 && distinct.size() == ids.size() ? 0 : 1;
}
