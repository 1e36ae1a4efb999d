/*
 * Hides the direct children of its object at the start, then on each physics step shows or hides
 * each one by its distance from the player.
 */
#include "shapes/help_mission.hpp"

#include <glm/geometric.hpp>

#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shapes/side_registration.hpp"

namespace st {

void HelpMission::visit(FieldVisitor& v) {
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("childCount", childCount);
}

void HelpMission::start() {
    const FoundPlayer player = find_player(scene());
    playerObject = SceneRef(player.object);
    playerController = player.controller;
    // The count is taken once, so a child added later beyond it is neither hidden nor switched.
    childCount = object().child_count();
    for (int i = 0; i < childCount; ++i) object().child(i)->set_active(false);
}

void HelpMission::fixedUpdate() {
    const SceneObject* player = playerObject.get();
    // When the player is gone the arrows keep the state they had last.
    if (!player) return;
    const glm::vec3 at = player->position();
    for (int i = 0; i < childCount; ++i)
        if (SceneObject* arrow = object().child(i))
            arrow->set_active(glm::distance(arrow->position(), at) < show_within_units);
}

}  // namespace st
