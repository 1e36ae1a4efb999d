/*
 * Finds the player by tag and fills its side registry in the order in which the sides register
 * themselves.
 */
#include "shapes/side_registration.hpp"

#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {

FoundPlayer find_player(const Scene& scene) {
    FoundPlayer found;
    found.object = scene.find_with_tag("Player");
    if (found.object) found.controller = found.object->get<PlayerController>();
    return found;
}

void register_side(PlayerController& player, SceneObject& side) {
    const int slot = player.pushSphereNum;
    // The count doubles as the next free index: with 4 slots the sides take 0 to 3, and a fifth
    // finds 4 and returns.
    if (slot < 0 || static_cast<size_t>(slot) >= player.pushSphere.size()) return;
    player.pushSphere[static_cast<size_t>(slot)] = SceneRef(&side);
    player.pushSphereNum = slot + 1;
}

}  // namespace st
