// Every component type of the game, by name, for the scene files.
#pragma once
#include "platform/scene/component_registry.hpp"

namespace st {

void register_game_components(ComponentRegistry& registry);

}  // namespace st
