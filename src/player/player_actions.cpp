// The take and erase actions: the one entry point of the player's take and erase inputs for every
// mini-game and for the shape sides. The take action is rate limited to one per second of game
// time across all its callers (touch, keyboard, the marbles game's lose trigger).
#include <cmath>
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
    {ActionMission::BuildingCubes, false, "missionBuildingCubes", &PlayerController::place_cube,
     &PlayerController::remove_cube},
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

glm::vec3 PlayerController::cube_cell() const {
    const glm::vec3 p = object().position();
    const glm::vec3 f = object().forward();
    // Snapped to even coordinates toward zero: x = -3.9 gives -2, x = 3.9 gives 2.
    const float gx = 2 * std::trunc((p.x + 3 * f.x) / 2);
    const float gz = 2 * std::trunc((p.z + 3 * f.z) / 2);
    return {gx, 0, gz};
}

bool PlayerController::isCubeUnder(const glm::vec3& p) const {
    for (SceneObject* cube : scene().find_all_with_tag("BuildingCube")) {
        const glm::vec3 c = cube->position();
        const float horizontal = std::hypot(c.x - p.x, c.z - p.z);
        if (horizontal <= 1 && p.y - c.y <= 1) return true;
    }
    return false;
}

SceneObject* PlayerController::cubeInPos(const glm::vec3& p) const {
    for (SceneObject* cube : scene().find_all_with_tag("BuildingCube"))
        if (glm::distance(cube->position(), p) <= 1) return cube;
    return nullptr;
}

void PlayerController::place_cube() {
    glm::vec3 cell = cube_cell();
    float y = 0.95f;
    while (isCubeUnder({cell.x, y, cell.z}) && y < 20) y += 2;  // one level above the column's top
    const size_t kind = static_cast<size_t>(buildCubeSelected);
    if (kind < BuildingCube.size()) scene().spawn(BuildingCube[kind], {cell.x, y, cell.z}, glm::quat(1, 0, 0, 0), &object());
}

void PlayerController::remove_cube() {
    const glm::vec3 cell = cube_cell();
    if (SceneObject* cube = cubeInPos({cell.x, 1, cell.z})) scene().destroy(*cube);
}

}  // namespace st
