// zkboard: the online score board. Takes replays over HTTP, re-plays each with the
// game's own core and publishes the score the re-play computed.
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "board_server.h"
#include "io/assets_loader.h"
#include "replay/replay_file.h"
#include "store.h"
#include "verifier.h"

namespace {

// Printed by --help and after every usage error; the defaults it names are the ones set at the top
// of main, so change both together.
const char* const kUsage =
    "usage: zkboard [--listen HOST:PORT] [--db URL] [options]\n"
    "       zkboard --verify-only --db postgresql://... [options]\n"
    "The online score board: takes replays at /api/v1/scores, re-plays each with the\n"
    "game and shows the scores it computed at / and /api/v1/scores.\n"
    "  --listen HOST:PORT     the address to serve (default 127.0.0.1:8470)\n"
    "  --db URL               sqlite:FILE (default sqlite:board.db) or postgresql://...\n"
    "  --data DIR             the game's data folder (found next to the program otherwise)\n"
    "  --site DIR             the built browser edition, served read-only under /play/\n"
    "  --admin-token-file F   moderation is allowed with the token in this file\n"
    "  --workers N            verifiers in this process (default 2; 0 for none)\n"
    "  --verify-only          no HTTP: only verify queued replays (PostgreSQL boards)\n"
    "  --submit-rate N        submissions per minute and client address (default 6)\n"
    "  --submit-burst N       submissions allowed at once before the rate applies (default 6)\n"
    "  --trust-proxy          take the client address from X-Forwarded-For (behind a proxy)\n"
    "  --http-threads N       connections served at once (default 64)\n"
    "  --cpu-limit S          CPU seconds per verification (default 10)\n"
    "  --memory-limit MB      address space per verification (default 1024)\n"
    "  --frame-cap N          frames per verification (default 139072)\n"
    "  --lease S              seconds before a claimed job of a silent verifier is taken\n"
    "                         again (default 120)\n"
    "  --max-attempts N       claims of one job before it is refused (default 3)\n"
    "  --version, --help\n";

// Prints the problem and the usage text to standard error and yields exit status 2, which main
// returns for every bad argument; failures at run time return 1 instead.
int Usage(const std::string& message) {
  std::cerr << "zkboard: " << message << "\n" << kUsage;
  return 2;
}

// Accepts only plain decimal digits, so signs, spaces and hex are refused. The cap of 12 digits
// keeps std::stoll from overflowing (at most 999999999999) before the range check. For example
// "8470" with 1..65535 passes, while "65536" and "-1" do not.
bool ParseInt(const std::string& s, long long low, long long high, long long& out) {
  if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoll(s);
  return out >= low && out <= high;
}

// readlink adds no terminating NUL, so the string is built from the returned length. On failure or
// an empty result, argv[0] is used as given. The result is handed to the verifier pool.
std::string SelfPath(const char* argv0) {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0;
}

// The buffer is zeroed and one byte is held back, so the name stays terminated even when
// gethostname cuts it short. Joined with the process id, it names this process's verifiers in the
// store.
std::string HostName() {
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "host";
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  std::string listen = "127.0.0.1:8470", db = "sqlite:board.db", dataDir, siteDir, adminFile;
  long long workers = 2, submitRate = 6, submitBurst = 6, cpuLimit = 10, memoryLimit = 1024,
            frameCap = zk::board::kDefaultFrameCap, lease = 120, maxAttempts = 3, httpThreads = 64;
  bool verifyOnly = false, verifyOne = false, trustProxy = false;
  // Options are read left to right. A repeated option keeps its last value, and the first bad one
  // ends the program with status 2.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it; fails when the option is
    // the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    // A numeric option fails both when its value is missing and when ParseInt refuses it.
    auto number = [&](long long low, long long high, long long& out) {
      std::string v;
      return value(v) && ParseInt(v, low, high, out);
    };
    if (a == "--listen") {
      if (!value(listen)) return Usage("--listen needs HOST:PORT");
    } else if (a == "--db") {
      if (!value(db) || db.empty()) return Usage("--db needs sqlite:FILE or postgresql://...");
    } else if (a == "--data") {
      if (!value(dataDir)) return Usage("--data needs a folder");
    } else if (a == "--site") {
      if (!value(siteDir)) return Usage("--site needs a folder");
    } else if (a == "--admin-token-file") {
      if (!value(adminFile)) return Usage("--admin-token-file needs a file");
    } else if (a == "--workers") {
      if (!number(0, 64, workers)) return Usage("--workers needs a number from 0 to 64");
    } else if (a == "--verify-only") {
      verifyOnly = true;
    } else if (a == "--verify-one") {
      verifyOne = true;
    } else if (a == "--submit-rate") {
      if (!number(1, 1000000, submitRate)) return Usage("--submit-rate needs a number above 0");
    } else if (a == "--submit-burst") {
      if (!number(1, 1000000, submitBurst)) return Usage("--submit-burst needs a number above 0");
    } else if (a == "--http-threads") {
      if (!number(1, 4096, httpThreads)) return Usage("--http-threads needs a number from 1 to 4096");
    } else if (a == "--trust-proxy") {
      trustProxy = true;
    } else if (a == "--cpu-limit") {
      if (!number(1, 3600, cpuLimit)) return Usage("--cpu-limit needs seconds from 1 to 3600");
    } else if (a == "--memory-limit") {
      if (!number(64, 1 << 20, memoryLimit)) return Usage("--memory-limit needs megabytes, at least 64");
    } else if (a == "--frame-cap") {
      if (!number(1, 100000000, frameCap)) return Usage("--frame-cap needs a number above 0");
    } else if (a == "--lease") {
      if (!number(1, 86400, lease)) return Usage("--lease needs seconds from 1 to 86400");
    } else if (a == "--max-attempts") {
      if (!number(1, 100, maxAttempts)) return Usage("--max-attempts needs a number from 1 to 100");
    } else if (a == "--version") {
      std::cout << "zkboard " << ZK_VERSION << " (replays of game version " << zk::kReplayVersion << ")\n";
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return Usage("unknown option " + a);
    }
  }
  // Without --data, the data folder is looked up from the program's own path.
  if (dataDir.empty()) dataDir = zk::FindDataDir(SelfPath(argv[0]));
  if (dataDir.empty()) {
    std::cerr << "zkboard: the game's data folder was not found (use --data DIR)\n";
    return 2;
  }
  // --verify-one returns here, before the listen address, token file and store are looked at, so
  // those options play no part in it.
  if (verifyOne) return zk::board::RunVerifyOne(dataDir, frameCap);

  zk::board::ServerOptions options;
  {
    // The last colon splits host from port, so a bracketed IPv6 host keeps its inner colons. For
    // example "[::1]:8470" gives host "[::1]", then "::1", and port 8470. The size check leaves a
    // bare "[]" as it is.
    const size_t colon = listen.rfind(':');
    long long port = 0;
    if (colon == std::string::npos || !ParseInt(listen.substr(colon + 1), 1, 65535, port))
      return Usage("--listen needs HOST:PORT, for example 127.0.0.1:8470");
    options.host = listen.substr(0, colon);
    if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
      options.host = options.host.substr(1, options.host.size() - 2);
    options.port = static_cast<int>(port);
  }
  if (!adminFile.empty()) {
    std::ifstream in(adminFile);
    std::stringstream text;
    if (!in || !(text << in.rdbuf())) {
      std::cerr << "zkboard: cannot read the admin token file " << adminFile << "\n";
      return 2;
    }
    // Trailing newlines, carriage returns and spaces are dropped next, so a file ending in a
    // newline works; leading whitespace stays part of the token.
    std::string token = text.str();
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' ')) token.pop_back();
    // The length is checked after trimming.
    if (token.size() < 16) {
      std::cerr << "zkboard: the admin token in " << adminFile << " is shorter than 16 characters\n";
      return 2;
    }
    options.adminToken = token;
  }
  // The site folder is checked only once, at start-up, for a readable index.html.
  if (!siteDir.empty() && access((siteDir + "/index.html").c_str(), R_OK) != 0) {
    std::cerr << "zkboard: " << siteDir << " holds no index.html (build it with scripts/web.sh)\n";
    return 2;
  }
  options.siteDir = siteDir;
  options.submitsPerMinute = static_cast<double>(submitRate);
  options.submitBurst = static_cast<double>(submitBurst);
  options.trustProxy = trustProxy;
  options.httpThreads = static_cast<int>(httpThreads);
  // A verify-only process does nothing but run its workers, so with none it would only wait for a
  // signal.
  if (verifyOnly && workers == 0) return Usage("--verify-only needs at least one worker");

  // A client that hangs up must not end the server; the verifiers' children are
  // waited for by the thread that started them.
  signal(SIGPIPE, SIG_IGN);
  // SIGINT and SIGTERM are blocked before any thread starts, since new threads inherit the mask.
  // They then stay pending until sigwait takes them, in the main thread or in the stopper below,
  // instead of ending the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // every thread started from here on too

  // The store is opened and migrated before anything else uses it. A failed connection or a schema
  // newer than this program ends the process with status 1.
  std::unique_ptr<zk::board::Store> store;
  try {
    store = zk::board::OpenStore(db);
    store->Migrate();
  } catch (const std::exception& e) {
    std::cerr << "zkboard: " << e.what() << "\n";
    return 1;
  }
  zk::board::ChildLimits limits;
  limits.cpuSeconds = static_cast<int>(cpuLimit);
  limits.memoryMb = memoryLimit;
  limits.frameCap = frameCap;
  // The pool gets the store, the program's own path, the data folder, the per-verification limits,
  // and the lease and attempt limits for claiming jobs.
  zk::board::VerifierPool pool(*store, SelfPath(argv[0]), dataDir, limits, static_cast<int>(lease),
                               static_cast<int>(maxAttempts));
  // Workers are identified by host name and process id, so processes sharing one database tell
  // their claims apart.
  pool.Start(static_cast<int>(workers), HostName() + ":" + std::to_string(getpid()));

  if (verifyOnly) {
    std::cerr << "zkboard: verifying with " << workers << " worker(s)\n";
    int sig = 0;
    // Waits for SIGINT or SIGTERM, then stops the workers and exits with 0.
    sigwait(&stopSignals, &sig);
    pool.Stop();
    return 0;
  }
  // With --workers 0, the server gets a null pool.
  zk::board::BoardServer server(*store, workers > 0 ? &pool : nullptr, options);
  // The stopper turns the first stop signal into server.Stop().
  std::thread stopper([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  });
  std::string error;
  const bool ok = server.Run(error);
  if (!ok) {
    std::cerr << "zkboard: " << error << "\n";
    // When Run fails, no signal may ever come, so SIGTERM is sent to the stopper itself. Being
    // blocked there, it is taken by the stopper's sigwait, which calls Stop and lets join return.
    pthread_kill(stopper.native_handle(), SIGTERM);
  }
  // The pool is stopped only after the server and the stopper have ended.
  stopper.join();
  pool.Stop();
  return ok ? 0 : 1;
}
