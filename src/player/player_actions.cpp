// The take and erase actions: the one entry point of the player's take and erase inputs for every
// mini-game and for the shape sides. The take action is rate limited to one per second of game
// time across all its callers (touch, keyboard, the marbles game's lose trigger).
#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "player/take_targets.hpp"
#include "shell/game_controller.hpp"

namespace st {
namespace {

bool within(const SceneObject& a, const SceneObject& b, float units) {
    return glm::distance(a.position(), b.position()) < units;
}

/// The mini-games the take and erase actions serve, in the order they are served.
struct TakeRoute {
    ActionMission mission;
    bool stays;       // served from its turn on, also after it ended (it stays in the city); else only while it runs
    const char* tag;  // the objects whose TakeActionTarget is called, all of them in creation order
    void (PlayerController::*own_take)();   // what the player itself does, or none
    void (PlayerController::*own_erase)();
};

const TakeRoute take_routes[] = {
    {ActionMission::Bowling, true, "missionBowling", nullptr, nullptr},
    {ActionMission::Marbles, true, "missionGulot", nullptr, nullptr},
    {ActionMission::FindPyramids, false, "pyramid", nullptr, nullptr},
    {ActionMission::FindPrisms, false, "prism", nullptr, nullptr},
    {ActionMission::BoatLift, false, "missionBoat", nullptr, nullptr},
    {ActionMission::BuildingCubes, false, "missionBuildingCubes", nullptr, nullptr},
};

bool route_applies(const TakeRoute& r, int current_action_mission) {
    return r.stays ? current_action_mission >= index_of(r.mission) : current_action_mission == index_of(r.mission);
}

}  // namespace

void PlayerController::takeButton() {
    const float now = static_cast<float>(time());
    if (now - take_time < 1.0f) return;
    take_time = now;

    for (const TakeRoute& r : take_routes) {
        if (!route_applies(r, current_action_mission)) continue;
        for (SceneObject* o : scene().find_all_with_tag(r.tag))
            if (TakeActionTarget* target = o->get<TakeActionTarget>()) target->onTake(*this);
        if (r.own_take) (this->*r.own_take)();
    }

    // The sides of a shape, whatever the mission: a liftable side within reach is lifted.
    SceneObject& me = object();
    const int count = std::min<int>(pushSphereNum, static_cast<int>(pushSphere.size()));
    for (int k = 0; k < count; ++k) {
        SceneObject* side = pushSphere[static_cast<size_t>(k)].get();
        if (!side || !within(me, *side, 2)) continue;
        if (LiftableSide* liftable = side->get<LiftableSide>()) liftable->pushed();
    }
}

void PlayerController::cancelButton() {
    newMissionMessageButtonAppear = false;
    newActionMissionMessageButtonAppear = false;
    watchMovieMessageButtonAppear = false;
    newMissionMapAppear = false;
    newMissionActionMapAppear = false;
    newMissionActionPyramidMapAppear = false;
    newMissionActionPrismMapAppear = false;
    if (GameController* shell = gameController.get()) {
        shell->levelChooserAppear = false;
        shell->avatarChooserAppear = false;
    }
    for (const TakeRoute& r : take_routes) {
        if (!route_applies(r, current_action_mission)) continue;
        for (SceneObject* o : scene().find_all_with_tag(r.tag))
            if (TakeActionTarget* target = o->get<TakeActionTarget>()) target->onErase(*this);
        if (r.own_erase) (this->*r.own_erase)();
    }
}

void PlayerController::OnPointerClick() { takeButton(); }

}  // namespace st
