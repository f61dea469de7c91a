// Run-time errors of the game logic, handed to the platform's error handler.
#pragma once

#include <string>

namespace zk {

struct Game;

// Reports a run-time error to the platform's handler. Returns true when the game
// should resume with the next unit of work; false when it ends (QuitRequested).
bool ReportLoopError(Game& g, const std::string& description);

}  // namespace zk
