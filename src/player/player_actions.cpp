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

/// The place an entry of a list names, or nullptr.
SceneObject* place_at(const std::vector<SceneRef>& places, size_t index) {
    return index < places.size() ? places[index].get() : nullptr;
}

}  // namespace

void PlayerController::takeButton() {
    const float now = static_cast<float>(time());
    if (now - take_time < 1.0f) return;
    take_time = now;
    SceneObject& me = object();

    if (current_action_mission >= 0) {
        // Bowling, also after its mission has ended.
        if (SceneObject* spot = place_at(missionActionPlayerPlace, 0); spot && within(me, *spot, 2)) {
            SceneObject* ball = scene().find_with_tag("missionBowlingBall");
            BowlingBallThrow* thrower = ball ? ball->get<BowlingBallThrow>() : nullptr;
            if (thrower && cameraBowlingShooter.alive()) {
                thrower->ThrowBall(cameraBowlingShooter);
                start_routine(bowling_camera_zoom(7));
            }
        }
        if (current_action_mission > 0) {
            // Marbles, also after its mission has ended; never during bowling.
            if (SceneObject* spot = place_at(missionActionPlayerPlace, 1); spot && within(me, *spot, 2)) {
                SceneObject* game_object = scene().find_with_tag("missionGulot");
                if (MarblesGame* game = game_object ? game_object->get<MarblesGame>() : nullptr) {
                    SceneRef marble = game->getGulaBiyach();
                    if (MarbleThrow* throw_it = marble.alive() ? marble->get<MarbleThrow>() : nullptr) {
                        throw_it->ThrowBall(cameraGulotShooter);
                        game->SpawnGula();
                    }
                }
            }
            const char* hidden_tag = current_action_mission == 2 ? "pyramid" : current_action_mission == 3 ? "prism" : nullptr;
            if (hidden_tag) {
                for (SceneObject* shape : scene().find_all_with_tag(hidden_tag))
                    if (HiddenShapeCollect* c = shape->get<HiddenShapeCollect>()) c->checkAndCollect();
            }
            if (current_action_mission == 5) {
                SceneObject* boat = scene().find_with_tag("missionBoat");
                if (BoatLift* lift = boat ? boat->get<BoatLift>() : nullptr) {
                    lift->checkUp();
                    lift->checkDown();
                }
            }
            if (current_action_mission == 6) place_cube();
        }
    }

    // The sides of a shape, whatever the mission: a liftable side within reach is lifted.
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
    if (current_action_mission == 6) remove_cube();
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
    if (kind < BuildingCube.size()) scene().spawn(BuildingCube[kind], {cell.x, y, cell.z}, glm::quat(1, 0, 0, 0));
}

void PlayerController::remove_cube() {
    const glm::vec3 cell = cube_cell();
    if (SceneObject* cube = cubeInPos({cell.x, 1, cell.z})) scene().destroy(*cube);
}

}  // namespace st
