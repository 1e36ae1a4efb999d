/*
 * Finds the player and the race once in start and hides the arrows, then works out on each fixed
 * step which arrows to show, from the race's startedOnce flag and the player's distance.
 */
#include "missions/race/help_mission_run.hpp"

#include <glm/geometric.hpp>

#include "missions/race/mission_run_controller.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {

void HelpMissionRun::visit(FieldVisitor& v) {
    v.field("missionRun", missionRun);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("childCount", childCount);
    v.field("missionRunController", missionRunController);
}

void HelpMissionRun::start() {
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = ComponentRef<PlayerController>(player ? player->get<PlayerController>() : nullptr);
    // Taken once and used as the loop bound from here on, so a child added later is not handled as
    // an arrow.
    childCount = object().child_count();
    const SceneObject* race = missionRun.get();
    missionRunController = ComponentRef<MissionRunController>(race ? race->get<MissionRunController>() : nullptr);
    for (int i = 0; i < childCount; ++i)
        if (SceneObject* arrow = object().child(i)) arrow->set_active(false);
}

void HelpMissionRun::fixedUpdate() {
    const MissionRunController* race = missionRunController.get();
    const bool started = race && race->startedOnce;
    const SceneObject* player = playerObject.get();
    for (int i = 0; i < childCount; ++i) {
        SceneObject* arrow = object().child(i);
        if (!arrow) continue;
        // The comparison is strict: an arrow 11.9 units away shows, one at exactly 12 does not.
        // Without a player every arrow is hidden, while without a race distance alone decides.
        const bool show = !started && player && glm::distance(arrow->position(), player->position()) < show_within_units;
        if (arrow->active_self() != show) arrow->set_active(show);
    }
}

}  // namespace st
