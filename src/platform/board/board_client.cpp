/*
 * Sends a replay file to a score board and waits for the board's verdict. First, SplitUrl splits
 * the server address. Then the file is read and parsed locally, so a file LOAD would refuse is
 * never sent. The raw bytes are posted with the name in the query, and the entry number from the
 * JSON answer is polled every 300 ms. Polling stops when the entry is accepted or refused, when it
 * disappears, or when waitSeconds pass.
 */
#include "board_client.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "core/files.h"
#include "replay/replay_file.h"

namespace zk::board {

namespace {

// "http://host:port/prefix" -> "http://host:port" and "/prefix".
bool SplitUrl(const std::string& url, std::string& origin, std::string& prefix) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string s = url.substr(0, scheme);
  if (s != "http" && s != "https") return false;
  const size_t slash = url.find('/', scheme + 3);
  origin = url.substr(0, slash);
  prefix = slash == std::string::npos ? "" : url.substr(slash);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  return origin.size() > scheme + 3;
}

std::string ErrorOf(const httplib::Result& r) {
  if (!r) return "the board cannot be reached (" + httplib::to_string(r.error()) + ")";
  // The body is parsed without exceptions, so a body that is not JSON, or that has no string
  // "error", falls back to the status code.
  const auto j = nlohmann::json::parse(r->body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_string()) return j["error"].get<std::string>();
  return "the board answered " + std::to_string(r->status);
}

}  // namespace

int SubmitReplayFile(const std::string& file, const std::string& name, const std::string& serverUrl, int waitSeconds,
                     std::ostream& out, std::ostream& err) {
  std::string origin, prefix;
  if (!SplitUrl(serverUrl, origin, prefix)) {
    err << "zelka-kalden: --server needs an address such as http://example.org:8470\n";
    return 1;
  }
  // The checks LOAD makes, before anything is sent.
  std::string bytes, error;
  // The read is bounded by four records, each of the fixed size plus 3 * 255 bytes.
  const size_t limit = 4 * (kReplayRecordFixedBytes + 3 * 255);
  switch (ReadPlayerFile(file, limit, TooLong::Refuse, bytes, error)) {
    case ReadStatus::Missing: err << "zelka-kalden: the file " << file << " does not exist\n"; return 1;
    case ReadStatus::Refused: err << "zelka-kalden: " << error << "\n"; return 1;
    case ReadStatus::Ok: break;
  }
  {
    // The records only prove that the file parses. They are dropped at the closing brace, and the
    // original bytes are what is sent.
    auto records = std::make_unique<std::array<ReplayRecord, 4>>();
    if (!ParseReplayFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), *records, error)) {
      err << "zelka-kalden: " << file << " is not a usable replay: " << error << "\n";
      return 1;
    }
  }
  httplib::Client client(origin);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  client.set_write_timeout(30);
  // The name is percent-encoded, so characters such as & or = cannot break the query.
  const auto posted = client.Post(prefix + "/api/v1/scores?name=" + httplib::detail::encode_query_param(name), bytes,
                                  "application/octet-stream");
  // The board answers 202 for a new entry and 200 when the same file is already there.
  if (!posted || (posted->status != 202 && posted->status != 200)) {
    err << "zelka-kalden: " << (posted ? "the board refused the replay: " : "") << ErrorOf(posted) << "\n";
    return 1;
  }
  const auto sent = nlohmann::json::parse(posted->body, nullptr, false);
  if (!sent.is_object() || !sent.contains("id") || !sent["id"].is_number_integer()) {
    err << "zelka-kalden: the board gave no entry number\n";
    return 1;
  }
  const long long id = sent["id"].get<long long>();
  // A duplicate answer carries no deletion token, so the removal hint is printed only for new
  // entries.
  if (sent.contains("duplicate")) {
    out << "This replay is already on the board as entry " << id << ".\n";
  } else {
    out << "Sent as entry " << id << ".";
    if (sent.contains("deletion_token") && sent["deletion_token"].is_string())
      out << " To remove it later: DELETE " << origin << prefix << "/api/v1/scores/" << id
          << " with the header X-Deletion-Token: " << sent["deletion_token"].get<std::string>();
    out << "\n";
  }
  out << "Waiting for the board to play it through..." << std::endl;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  for (;;) {
    const auto r = client.Get(prefix + "/api/v1/scores/" + std::to_string(id));
    // Other answers, such as a 5xx or no connection at all, do not end the wait; the loop asks
    // again until the deadline.
    if (r && r->status == 200) {
      const auto e = nlohmann::json::parse(r->body, nullptr, false);
      const std::string status = e.is_object() && e.contains("status") ? e["status"].get<std::string>() : "";
      if (status == "accepted") {
        // Four or more stages reached means all cleared, the same threshold the board uses for
        // "cleared".
        const int reached = e.value("stage_reached", 0);
        out << "Accepted: score " << e.value("score", 0LL) << " on " << e.value("difficulty", std::string()) << ", "
            << (reached >= 4 ? std::string("all stages cleared") : "reached stage " + std::to_string(reached)) << ".\n";
        return 0;
      }
      if (status == "refused") {
        out << "Refused: " << e.value("reason", std::string("no reason given")) << "\n";
        return 1;
      }
    } else if (r && r->status == 404) {
      err << "zelka-kalden: entry " << id << " is no longer on the board\n";
      return 1;
    }
    // The deadline is checked after each poll, so a waitSeconds of 0 still asks once.
    if (std::chrono::steady_clock::now() >= deadline) {
      out << "The board has not finished yet; see " << origin << prefix << "/api/v1/scores/" << id << "\n";
      return 3;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
}

}  // namespace zk::board
