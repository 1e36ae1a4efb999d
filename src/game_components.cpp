#include "game_components.hpp"

#include "input/player_controller_stick.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"

namespace st {

void register_game_components(ComponentRegistry& registry) {
    register_platform_components(registry);
    registry.add<GameController>();
    registry.add<PlayerController>();
    registry.add<PlayerControllerStick>();
}

}  // namespace st
