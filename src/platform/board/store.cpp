/*
 * Opens the board's store implementation chosen by the URL's prefix, and gives the current
 * wall-clock time in milliseconds since the epoch.
 */
#include "store.h"

#include <chrono>

namespace zk::board {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<Store> OpenStore(const std::string& url) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return OpenPostgresStore(url);
  // substr(7) drops "sqlite:", so "sqlite:b.db" opens b.db.
  if (url.rfind("sqlite:", 0) == 0) return OpenSqliteStore(url.substr(7));
  if (url.find("://") != std::string::npos)
    throw StoreError("unknown database \"" + url + "\": use sqlite:FILE or postgresql://...");
  return OpenSqliteStore(url);
}

}  // namespace zk::board
