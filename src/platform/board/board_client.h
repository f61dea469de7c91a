// The desktop's client of a score board: zelka-kalden --submit FILE.zkr --name NAME.
// Nothing is sent unless the player runs that command.
#pragma once

#include <iosfwd>
#include <string>

namespace zk::board {

inline constexpr const char* kDefaultBoardUrl = "http://127.0.0.1:8470";

// Sends the replay to the board at serverUrl ("http://host:port" or "https://...",
// with an optional path prefix), then asks for the outcome until the board has
// verified it or waitSeconds have passed. Prints what happened to out, problems to
// err. Returns 0 when accepted, 1 when refused or on an error, 3 when the board
// had not decided yet.
int SubmitReplayFile(const std::string& file, const std::string& name, const std::string& serverUrl, int waitSeconds,
                     std::ostream& out, std::ostream& err);

}  // namespace zk::board
