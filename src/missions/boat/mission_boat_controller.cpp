/*
 * Runs the boat lift's game from the first approach to the handover to the next mission. Each
 * physics step finds the player, measures the distance to both buttons, offers the take button and
 * tests for the finish; the frame update repeats that offer. A take leads through onTake() and the
 * two checks to a routine that moves the lift in small steps. The lift in Construction is shared:
 * the routines start from it and replace it, and the lock's water reads it. The finish is passed
 * once, guarded by running, and leaves a delayed routine behind.
 */
#include "missions/boat/mission_boat_controller.hpp"

#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {
namespace {

float distance_between(const SceneObject& a, const SceneObject& b) { return glm::distance(a.position(), b.position()); }

}  // namespace

void MissionBoatController::visit(FieldVisitor& v) {
    v.field("ButtonUp", ButtonUp);
    v.field("ButtonDown", ButtonDown);
    v.field("Construction", Construction);
    v.field("Boat", Boat);
    v.field("EndPoint", EndPoint);
    v.field("BoatSaling", BoatSaling);
    v.field("constructionAtBottom", constructionAtBottom);
    v.field("applause", applause);
    v.field("moveUpDownAudio", moveUpDownAudio);
    v.field("missionDescriptionAudio", missionDescriptionAudio);
    v.field("missionDescriptionAudio_iw", missionDescriptionAudio_iw);
    v.field("playerObject", playerObject);
    v.field("liftSpeed", liftSpeed);
    v.field("y_endUp", y_endUp);
    v.field("y_endDown", y_endDown);
    v.field("running", running);
    v.field("audioSource", audioSource);
    v.field("move_up_played", move_up_played);
    v.field("move_down_played", move_down_played);
    v.field("playerControllerStick", playerControllerStick);
    v.field("missionDescriptionPlayed", missionDescriptionPlayed);
    v.field("BoatMovingObject", BoatMovingObject);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.field("playerController", playerController);
    v.method("checkUp", this, &MissionBoatController::checkUp);
    v.method("checkDown", this, &MissionBoatController::checkDown);
}

void MissionBoatController::start() {
    locale = apply_locale_rule(scene(), language);
    find_game_shell(scene(), gameControllerObject, gameController);
    running = true;
    playerObject = SceneRef(scene().find_with_tag("Player"));
    audioSource = ComponentRef<AudioSource>(object().get<AudioSource>());
    BoatMovingObject = Boat;
    // Fetched only here and through the shell, unlike the player object and its stick, which each
    // physics step looks up again. If it is empty at the finish, the shell gives the unlock
    // instead.
    SceneObject* player = gameController.alive() ? gameController->player.get() : nullptr;
    playerController = ComponentRef<PlayerController>(player ? player->get<PlayerController>() : nullptr);
}

void MissionBoatController::fixedUpdate() {
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    if (!player) return;
    playerControllerStick = ComponentRef<PlayerControllerStick>(player->get<PlayerControllerStick>());
    const SceneObject* up_button = ButtonUp.get();
    const SceneObject* down_button = ButtonDown.get();
    // A missing button counts as 1e9 units away, beyond both the reach of 3.5 and the 20 for the
    // description, so the other button still works alone.
    const float u = up_button ? distance_between(*up_button, *player) : 1e9f;
    const float w = down_button ? distance_between(*down_button, *player) : 1e9f;
    offer_take_button(u < button_reach_units || w < button_reach_units);
    if (!missionDescriptionPlayed && (w < description_within_units || u < description_within_units)) {
        missionDescriptionPlayed = true;
        play_clip(locale == locale_hebrew ? missionDescriptionAudio_iw : missionDescriptionAudio);
    }
    checkFinish();
}

void MissionBoatController::update() {
    locale = game_locale(gameController.get(), locale);
    // The physics steps do not fall on every frame: a game that writes the take button in its
    // per-frame update must not switch it off under the player's thumb in a frame without one.
    if (near_buttons_)
        if (PlayerControllerStick* stick = playerControllerStick.get()) stick->enableTakeButton(true);
}

void MissionBoatController::offer_take_button(bool near) {
    PlayerControllerStick* stick = playerControllerStick.get();
    // Needs the near_buttons_ of the step before, so that may change only afterwards. For near in
    // successive steps of no, yes, yes, no, no the calls are none, on, on, off, none.
    if (stick && (near || near_buttons_)) stick->enableTakeButton(near);
    near_buttons_ = near;
}

void MissionBoatController::play_clip(const AudioClipRef& clip) {
    if (AudioSource* source = audioSource.get()) source->play(clip);
}

void MissionBoatController::checkUp() {
    const SceneObject* player = playerObject.get();
    if (!player || move_up_played) return;
    // Both flags change before the distance is tested, so a press out of reach uses up this check
    // as well; it opens again when checkDown() gets past its own flag.
    move_up_played = true;
    move_down_played = false;
    if (const SceneObject* button = ButtonUp.get(); button && distance_between(*button, *player) < button_reach_units)
        liftUp();
}

void MissionBoatController::checkDown() {
    const SceneObject* player = playerObject.get();
    if (!player || move_down_played) return;
    move_up_played = false;
    move_down_played = true;
    if (const SceneObject* button = ButtonDown.get(); button && distance_between(*button, *player) < button_reach_units)
        liftDown();
}

void MissionBoatController::onTake(PlayerController& /*player*/) {
    // checkUp() clears move_down_played, which lets checkDown() run, and that in turn clears
    // move_up_played for the next take. After a take with a player present the flags therefore
    // stand at up false and down true, whichever button was near.
    checkUp();
    checkDown();
}

void MissionBoatController::liftUp() {
    const SceneObject* lift = Construction.get();
    if (!lift || lift->position().y >= y_endUp) return;
    play_clip(moveUpDownAudio);
    start_routine(up(0.02f));
}

void MissionBoatController::liftDown() {
    const SceneObject* lift = Construction.get();
    if (!lift || lift->position().y <= y_endDown) return;
    play_clip(moveUpDownAudio);
    start_routine(down(0.02f));
}

Routine MissionBoatController::up(float duration) {
    const SceneRef lift = Construction;
    for (;;) {
        SceneObject* moving = lift.get();
        // Tested before the step, so the last step may overshoot slightly: from 4.499 a frame of
        // 0.02 s adds 0.005 at liftSpeed 1, and the lift rests at 4.504.
        if (!moving || moving->position().y >= y_endUp) co_return;
        moving->translate(glm::vec3(0, liftSpeed * 0.25f * delta_time(), 0), Space::Self);
        co_await wait_seconds(duration);
    }
}

Routine MissionBoatController::down(float duration) {
    // The copy matters when several lowering routines overlap: the first to find the limit reached
    // replaces the lift, and the others find their own gone and end instead of removing the new
    // one as well.
    const SceneRef lift = Construction;
    for (;;) {
        SceneObject* moving = lift.get();
        if (!moving) co_return;
        if (moving->position().y <= y_endDown) {
            scene().destroy(*moving);
            // The game must stay winnable: a new lift stands at the bottom, where lowering it
            // further does nothing and raising it works as before.
            SceneObject* rebuilt = scene().spawn(constructionAtBottom, &object());
            if (rebuilt) rebuilt->set_parent(&object());  // it goes with the game when the game goes
            // The water and later takes reach the lift through this reference, so it must name the
            // new one. If nothing was spawned it is empty: the water drops to its lowest level and
            // takes no longer move anything.
            Construction = SceneRef(rebuilt);
            co_return;
        }
        moving->translate(glm::vec3(0, -liftSpeed * delta_time(), 0), Space::Self);
        co_await wait_seconds(duration);
    }
}

void MissionBoatController::checkFinish() {
    const SceneObject* boat = Boat.get();
    const SceneObject* end = EndPoint.get();
    if (!boat || !end) return;
    if (distance_between(*boat, *end) >= arrival_within_units || !running) return;
    running = false;
    if (AudioSource* source = audioSource.get()) {
        source->stop();
        source->clip = applause;
        source->set_loop(false);
        source->play();
    }
    // start() copied this from Boat, so the object removed is the one whose distance was measured,
    // as long as Boat is not changed in between.
    scene().destroy(BoatMovingObject);
    scene().spawn(BoatSaling, &object());
    // Given by the player, so that a stop-all of its routines (a video offer taken within these
    // two seconds) hands the avatar over at once rather than losing it.
    if (PlayerController* pc = playerController.get()) pc->schedule_avatar_unlock(unlock_after_s);
    start_routine(start_delayed_enable_next_avatar(unlock_after_s));
}

Routine MissionBoatController::start_delayed_enable_next_avatar(float duration) {
    co_await wait_seconds(duration);
    PlayerController* pc = playerController.get();
    if (!pc) {
        // No player to hand the unlock to: the game shell gives it itself.
        if (SceneObject* shell = scene().find_with_tag("GameController"))
            if (GameController* gc = shell->get<GameController>()) gc->enableNextAvatar();
        co_return;
    }
    pc->next_mission();
}

}  // namespace st
