// Start-up of one game object: sheets, sprite table and character table.
#pragma once

#include <memory>

#include "core/game.h"

namespace zk {

// Points the work sheets at the asset pair the options ask for and fills the
// sprite table and character table as the window's start-up does. Does not read
// the settings file (see ui/launcher/config.h); of the platform it asks only the clock
// (its kind and frequency).
void InitializeGame(Game& g, std::shared_ptr<const GameAssets> assets);

}  // namespace zk
