// Every component type of the game, by name, for the scene files.
#pragma once
#include "platform/runner/platform_components.hpp"

namespace st {

void register_game_components(ComponentRegistry& registry);

}  // namespace st
