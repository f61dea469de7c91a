// Replays: the per-stage input log (input_log.h), its file format (replay_file.h)
// and the replay menu's files in the player's folder (replay_folder.h).
#pragma once

#include "replay/input_log.h"
#include "replay/replay_file.h"
#include "replay/replay_folder.h"
