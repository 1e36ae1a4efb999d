/*
 * Lets the player stack and remove cubes on a grid without keeping a model of the site: heights,
 * full columns and counts are worked out afresh from the positions of the tagged cubes. A physics
 * step refreshes the player, checks that the mission is in play, then updates the palette flag,
 * the buttons and the ghost. onTake() uses the same target_cell() and placing_height() as the
 * ghost, so a cube goes where the preview was computed. New cubes wait in to_put_to_rest_ for the
 * next physics step, and onErase() wakes the cubes around a removed one.
 */
#include "missions/cubes/mission_building_cubes_controller.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "input/player_controller_stick.hpp"
#include "platform/physics/body_sleep.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {
namespace {

constexpr const char* cube_tag = "BuildingCube";
// The ghost has a tag of its own, so cubes_now() does not count it and it cannot hold up a cube in
// placing_height().
constexpr const char* ghost_tag = "BuildingCubeTransparent";
constexpr float ghost_alpha = 0.4f;
constexpr glm::vec4 refused_look{1.0f, 0.25f, 0.2f, 0.5f};
/// Cubes this near (horizontally) to an erased one, and not below it, are woken: they stood on it
/// or leaned on its column.
constexpr float wake_within_units = 2.9f;

}  // namespace

// Returns scan_ itself, which the next call refills. A loop over the result must therefore not
// call isCubeUnder(), cubeInPos(), cube_count() or anything else that scans again.
const std::vector<SceneObject*>& MissionBuildingCubesController::cubes_now() const {
    scene().find_all_with_tag(cube_tag, scan_);
    return scan_;
}

void MissionBuildingCubesController::visit(FieldVisitor& v) {
    v.field("MissionPlace", MissionPlace);
    v.field("MissionCenter", MissionCenter);
    v.field("missionDescriptionAudio", missionDescriptionAudio);
    v.field("missionDescriptionAudio_iw", missionDescriptionAudio_iw);
    v.field("cubeTransparent", cubeTransparent);
    v.field("placeAudio", placeAudio);
    v.field("refusedAudio", refusedAudio);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("missionDescriptionPlayed", missionDescriptionPlayed);
    v.field("audioSource", audioSource);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
}

void MissionBuildingCubesController::start() {
    locale = apply_locale_rule(scene(), language);
    find_game_shell(scene(), gameControllerObject, gameController);
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = ComponentRef<PlayerController>(player ? player->get<PlayerController>() : nullptr);
    playerControllerStick = ComponentRef<PlayerControllerStick>(player ? player->get<PlayerControllerStick>() : nullptr);
    audioSource = ComponentRef<AudioSource>(object().get<AudioSource>());
}

bool MissionBuildingCubesController::in_play() const {
    const PlayerController* pc = playerController.get();
    return pc && playerObject.alive() && pc->action_mission() == ActionMission::BuildingCubes;
}

// The distance is three-dimensional, so height counts too, and exactly 20 units is outside. A
// missing player or centre counts as far away.
bool MissionBuildingCubesController::player_near() const {
    const SceneObject* player = playerObject.get();
    const SceneObject* centre = MissionCenter.get();
    return player && centre && glm::distance(player->position(), centre->position()) < near_units;
}

// The list of new cubes is handled before any early return, so a cube placed just before the
// mission changed still starts at rest. A cube destroyed in the meantime has a dead reference and
// is skipped.
void MissionBuildingCubesController::fixedUpdate() {
    // Cubes placed since the last step start at rest, before the simulation first sees them.
    for (const SceneRef& placed : to_put_to_rest_)
        if (SceneObject* cube = placed.get())
            if (Rigidbody* body = cube->get<Rigidbody>()) put_to_sleep(*body);
    to_put_to_rest_.clear();

    // Must come before in_play() and player_near(), which read these references. Looking in each
    // step also picks up a player object that has been replaced.
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = ComponentRef<PlayerController>(player ? player->get<PlayerController>() : nullptr);
    // acting_ stays as it was, so if the mission ends while there is no player, the clean-up below
    // waits for the first step that has one.
    if (!player) return;
    if (!in_play()) {
        // The cycle has moved on: the site stays in the city, quiet.
        if (acting_) {
            hideCubePos();
            give_buttons_back();
            acting_ = false;
        }
        return;
    }
    acting_ = true;
    if (!playerControllerStick.alive())
        playerControllerStick = ComponentRef<PlayerControllerStick>(player->get<PlayerControllerStick>());
    if (const SceneObject* place = MissionPlace.get();
        place && !missionDescriptionPlayed && glm::distance(player->position(), place->position()) < near_units) {
        // Set before playing, so the task counts as spoken even when there is no audio source.
        missionDescriptionPlayed = true;
        play_clip(locale == locale_hebrew ? missionDescriptionAudio_iw : missionDescriptionAudio);
    }
    const bool near = player_near();
    playerController->buildingCubesBarAppear = near;
    offer_buttons(near);
    if (near) showCubePos();
    else hideCubePos();
}

void MissionBuildingCubesController::update() {
    locale = game_locale(gameController.get(), locale);
    // Physics steps do not fall on every frame: a game writing the buttons in its per-frame
    // update must not switch them off under the player's thumb in a frame without one.
    if (acting_ && near_)
        if (PlayerControllerStick* stick = playerControllerStick.get()) {
            stick->enableTakeButton(true);
            stick->enableEraseButton(true);
        }
}

void MissionBuildingCubesController::onDestroy() {
    if (!scene().has_services()) return;
    hideCubePos();
    // Found by tag and not through a list of placed cubes, so every cube with the tag goes,
    // however it came into the scene.
    for (SceneObject* cube : cubes_now()) scene().destroy(*cube);
    if (acting_) {
        if (PlayerController* pc = playerController.get()) pc->buildingCubesBarAppear = false;
        give_buttons_back();
    }
}

// near_ still holds the previous step's answer here. Near, away, away gives on, off and then no
// write, so farther off other code keeps control of the buttons.
void MissionBuildingCubesController::offer_buttons(bool near) {
    PlayerControllerStick* stick = playerControllerStick.get();
    if (stick && (near || near_)) {
        stick->enableTakeButton(near);
        stick->enableEraseButton(near);
    }
    near_ = near;
}

void MissionBuildingCubesController::give_buttons_back() {
    if (PlayerControllerStick* stick = playerControllerStick.get()) {
        stick->enableTakeButton(true);
        stick->enableEraseButton(true);
    }
    // Stops update() from offering the buttons, and keeps a later return of the mission from
    // switching them off for a player who is far away.
    near_ = false;
}

void MissionBuildingCubesController::play_clip(const AudioClipRef& clip) {
    if (AudioSource* source = audioSource.get()) source->play(clip);
}

// A player at x 4.5 facing along +x aims at 7.5; 7.5 / 2 is 3.75, cut to 3, which gives cell 6.
// Because of the cut toward zero, the cell at 0 takes aims from above -2 to below 2, twice the
// width of the others. The forward vector is not flattened, so a tilted player reaches less than 3
// units.
glm::vec3 MissionBuildingCubesController::target_cell(const SceneObject& player) {
    const glm::vec3 p = player.position();
    const glm::vec3 f = player.forward();
    // Snapped to even coordinates toward zero: x = -3.9 gives -2, x = 3.9 gives 2.
    return {cell_units * std::trunc((p.x + 3 * f.x) / cell_units), 0, cell_units * std::trunc((p.z + 3 * f.z) / cell_units)};
}

bool MissionBuildingCubesController::isCubeUnder(const glm::vec3& p) const {
    for (const SceneObject* cube : cubes_now()) {
        const glm::vec3 c = cube->position();
        if (std::hypot(c.x - p.x, c.z - p.z) <= 1 && p.y - c.y <= 1) return true;
    }
    return false;
}

// Uses the full distance, height included, and returns the first match of the scan, or null if
// there is none.
SceneObject* MissionBuildingCubesController::cubeInPos(const glm::vec3& p) const {
    for (SceneObject* cube : cubes_now())
        if (glm::distance(cube->position(), p) <= 1) return cube;
    return nullptr;
}

// With cubes at 0.95 and 2.95, y climbs to 4.95, where the nearest cube is 2 below, and stops. The
// last climb is from 18.95 to 20.95, so a full column also gives 20.95 although that level is
// taken; callers have to ask column_full() as well.
float MissionBuildingCubesController::placing_height(const glm::vec3& cell) const {
    float y = ground_level;
    while (isCubeUnder({cell.x, y, cell.z}) && y < 20.0f) y += cell_units;
    return y;
}

bool MissionBuildingCubesController::column_full(const glm::vec3& cell) const {
    return isCubeUnder({cell.x, top_level, cell.z});
}

int MissionBuildingCubesController::cube_count() const { return static_cast<int>(cubes_now().size()); }

void MissionBuildingCubesController::onTake(PlayerController& player) {
    if (!in_play() || !player_near()) return;
    const glm::vec3 cell = target_cell(player.object());
    // Checked before the chosen kind, so a full column or site gives the refusal sound whatever is
    // selected.
    if (column_full(cell) || cube_count() >= max_cubes) {
        play_clip(refusedAudio);
        return;
    }
    const size_t kind = static_cast<size_t>(player.buildCubeSelected);
    // A selection outside the palette places nothing and, unlike a refusal, makes no sound.
    if (player.buildCubeSelected < 0 || kind >= player.BuildingCube.size()) return;
    // glm::quat takes w first, so this is no rotation and the cube stands square to the grid.
    SceneObject* cube = scene().spawn(player.BuildingCube[kind], {cell.x, placing_height(cell), cell.z},
                                      glm::quat(1, 0, 0, 0), &object());
    if (!cube) return;
    // The body is not put to sleep here; fixedUpdate() does that at the start of its next step.
    to_put_to_rest_.emplace_back(cube);
    play_clip(placeAudio);
}

void MissionBuildingCubesController::onErase(PlayerController& player) {
    if (!in_play() || !player_near()) return;
    const glm::vec3 cell = target_cell(player.object());
    // The ground level is 0.95, so a height of 1 with a reach of 1 finds a ground cube even if it
    // has shifted a little, but not one at 2.95. Once the column has dropped, the next cube is
    // within reach, so a held erase takes the column away from the bottom.
    SceneObject* cube = cubeInPos({cell.x, 1, cell.z});
    if (!cube) return;
    // Copied before the cube is destroyed, as the wake test below still needs it.
    const glm::vec3 was = cube->position();
    scene().destroy(*cube);
    // Cubes put down at rest never touched: those that stood on it must be told to fall.
    for (SceneObject* other : cubes_now()) {
        const glm::vec3 c = other->position();
        // With a cube erased at 0.95, those above 0.45 qualify, ground neighbours included. The
        // reach of 2.9 takes in diagonal neighbours at about 2.83 units and leaves out cubes two
        // cells away at 4.
        if (c.y > was.y - 0.5f && std::hypot(c.x - was.x, c.z - was.z) < wake_within_units)
            if (Rigidbody* body = other->get<Rigidbody>()) body->wake();
    }
}

void MissionBuildingCubesController::showCubePos() {
    const SceneObject* player = playerObject.get();
    const PlayerController* pc = playerController.get();
    if (!player || !pc) return;
    const glm::vec3 cell = target_cell(*player);
    const glm::vec3 at{cell.x, placing_height(cell), cell.z};
    // A ghost already in the scene is adopted by its tag before a new one is spawned, so two do
    // not stand there together.
    if (!ghost_.alive()) ghost_ = SceneRef(scene().find_with_tag(ghost_tag));
    SceneObject* ghost = ghost_.get();
    if (!ghost) {
        ghost = scene().spawn(cubeTransparent, at, glm::quat(1, 0, 0, 0), &object());
        ghost_ = SceneRef(ghost);
        // Matches neither the refused mark -1 nor a palette index, so tint_ghost() will not take
        // the new ghost for one already coloured.
        ghost_kind_ = -2;
        if (!ghost) return;
    }
    // The ghost moves with the player rather than being made anew each step.
    if (ghost->position() != at) ghost->set_position(at);
    tint_ghost(*ghost, column_full(cell) || cube_count() >= max_cubes);
}

// Runs in each step away from the centre, so it has to cope with there being no ghost. The loop
// relies on a destroyed object no longer being found by its tag.
void MissionBuildingCubesController::hideCubePos() {
    scene().destroy(ghost_);
    ghost_ = {};
    while (SceneObject* stray = scene().find_with_tag(ghost_tag)) scene().destroy(*stray);
}

void MissionBuildingCubesController::tint_ghost(SceneObject& ghost, bool refused) {
    const PlayerController* pc = playerController.get();
    const int kind = refused ? -1 : (pc ? pc->buildCubeSelected : 0);
    if (kind == ghost_kind_) return;
    // Stored before the renderer is looked up, so a ghost without one is not searched again until
    // the kind changes.
    ghost_kind_ = kind;
    MeshRenderer* look = ghost.get<MeshRenderer>();
    if (!look) return;
    // Stays in force for a refusal and also for a selection outside the palette.
    glm::vec4 colour = refused_look;
    if (!refused && pc && kind >= 0 && static_cast<size_t>(kind) < pc->BuildingCube.size()) {
        const SceneObject* model = pc->BuildingCube[static_cast<size_t>(kind)].root.get();
        const MeshRenderer* model_look = model ? model->get<MeshRenderer>() : nullptr;
        // The colour comes from the palette template's root object; without a root or a renderer
        // there the ghost is translucent white.
        colour = glm::vec4(model_look ? model_look->color : glm::vec3(1.0f), ghost_alpha);
    }
    look->set_color(colour);
}

}  // namespace st
