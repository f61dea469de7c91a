// ZK_STARTUP_LOG=1: one line on stderr for each step of the start-up, with the time
// since the process began, so that a slow start can be traced to its step without
// a profiler. Silent (and nearly free) otherwise.
#pragma once

namespace zk {

// Prints "zelka-kalden: start-up <ms since the process began> (+<ms since the last
// step>) <step>" when ZK_STARTUP_LOG is set and not "0".
void StartupStep(const char* step);

}  // namespace zk
