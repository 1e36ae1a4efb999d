/*
 * Runs the alley as a small state machine in update(): liftUp raises the robot, a short delay then
 * frees the pins, and nothing more moves until liftDown is set, which sinks the robot, swaps it
 * for a new one and sets liftUp again. Apart from that, fixedUpdate() watches the player's
 * distance to the throwing spot and puts up or takes down the shooter camera, while onTake()
 * passes the throw to the ball. The two loops share switchToShooterCamera: a rise clears it, and a
 * player at the spot sets it.
 */
#include "missions/bowling/mission_bowling_controller.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "missions/bowling/bowling_ball_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {
namespace {

/// Every pin of the robot: the objects tagged "BowlingKegle" in its tree.
void collect_pins(SceneObject& o, std::vector<Rigidbody*>& out) {
    // A tagged object without a Rigidbody is skipped, but its children are still searched.
    if (o.tag() == BowlingBallController::pin_tag)
        if (Rigidbody* body = o.get<Rigidbody>()) out.push_back(body);
    for (SceneObject* child : o.children()) collect_pins(*child, out);
}

}  // namespace

void MissionBowlingController::visit(FieldVisitor& v) {
    v.field("missionActionPlayerPlace", missionActionPlayerPlace);
    v.field("keglesRobotObject", keglesRobotObject);
    v.field("keglesRobotCopy", keglesRobotCopy);
    v.field("bowlingBallObject", bowlingBallObject);
    v.field("bowlingBallCopy", bowlingBallCopy);
    v.field("liftSpeed", liftSpeed);
    v.field("liftUp", liftUp);
    v.field("liftDown", liftDown);
    v.field("tip_throw_ball_audio", tip_throw_ball_audio);
    v.field("tip_throw_ball_audio_iw", tip_throw_ball_audio_iw);
    v.field("reload_audio", reload_audio);
    v.field("cameraAtBowlingObject", cameraAtBowlingObject);
    v.field("switchToShooterCamera", switchToShooterCamera);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("tip_throw_ball_audio_played_number", tip_throw_ball_audio_played_number);
    v.field("reload_up_played", reload_up_played);
    v.field("reload_down_played", reload_down_played);
    v.field("audioSource", audioSource);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.method("destroyKeglesRobot", this, &MissionBowlingController::destroyKeglesRobot);
}

void MissionBowlingController::start() {
    locale = apply_locale_rule(scene(), language);
    find_game_shell(scene(), gameControllerObject, gameController);
    find_player();
    audioSource = object().get<AudioSource>();
    spawn_robot();
    liftUp = true;
    reload_up_played = true;  // the first rise is silent
}

// Without a player all three references end up empty, and update() tries again in each frame until
// a controller is found.
void MissionBowlingController::find_player() {
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = player ? player->get<PlayerController>() : nullptr;
    playerControllerStick = player ? player->get<PlayerControllerStick>() : nullptr;
}

void MissionBowlingController::spawn_robot() {
    keglesRobotCopy = SceneRef(scene().spawn(keglesRobotObject, &object()));
    // Must follow the assignment above, because hold_pins() finds the pins through
    // keglesRobotCopy. The pins are held before the robot's first move.
    hold_pins(true);
}

// The pins are collected anew on each call, so no body pointer is kept after its robot is
// replaced. Without a robot it returns early and pins_held_ keeps its old value.
void MissionBowlingController::hold_pins(bool held) {
    SceneObject* robot = keglesRobotCopy.get();
    if (!robot) return;
    std::vector<Rigidbody*> pins;
    collect_pins(*robot, pins);
    pins_held_ = held;
    for (Rigidbody* pin : pins) {
        pin->isKinematic = held;
        // Let go, a pin starts at rest: it must not keep the robot's last motion and hop.
        if (!held) {
            pin->set_velocity({0, 0, 0});
            pin->set_angularVelocity({0, 0, 0});
        }
    }
}

void MissionBowlingController::play(const AudioClipRef& clip) {
    if (AudioSource* source = audioSource.get()) source->play(clip);
}

void MissionBowlingController::update() {
    locale = game_locale(gameController.get(), locale);
    if (!playerController.alive()) find_player();
    PlayerController* pc = playerController.get();
    // Fetched once per frame. The sinking branch replaces the object behind this pointer, so it
    // must not be used after destroyKeglesRobot().
    SceneObject* robot = keglesRobotCopy.get();
    const float step = liftSpeed * delta_time();
    if (liftUp) {
        // The two played flags arm each other: a rise clears the one for sinking and a sink clears
        // the one for rising, so the motor sounds once per movement and not in each frame.
        if (!reload_up_played) {
            reload_up_played = true;
            play(reload_audio);
            reload_down_played = false;
        }
        // Lowered while rising so that a player who stays at the spot is noticed again;
        // fixedUpdate() returns early as long as this flag is set.
        switchToShooterCamera = false;
        if (pc) pc->switchToShooterCamera = false;
        if (robot) {
            robot->translate({0, step, 0}, Space::World);
            if (robot->position().y >= top_height) {
                // The deck comes to rest level with the lane, whatever the last frame's step was.
                glm::vec3 p = robot->position();
                p.y = top_height;
                robot->set_position(p);
            }
        }
        // A missing robot counts as arrived, so a failed spawn cannot leave the cycle stuck in its
        // rise.
        if (!robot || robot->position().y >= top_height) {
            liftUp = false;
            if (pc) pc->bowlingScoreShow = false;
            // If the rise ends at 12.00 s, the pins are let go in the first frame at or after
            // 12.25 s. The ball is already there during that wait.
            release_pins_at_s_ = time() + settle_s;
            bowlingBallCopy = SceneRef(scene().spawn(bowlingBallObject, &object()));
        }
    } else if (!liftDown && pins_held_ && time() >= release_pins_at_s_) {
        // With a robot present this clears pins_held_ and so runs once per cycle. If the sink
        // starts before the delay is over, this branch is passed by and the pins simply stay held.
        hold_pins(false);
    } else if (liftDown) {
        if (!reload_down_played) {
            reload_down_played = true;
            play(reload_audio);
            reload_up_played = false;
            hold_pins(true);  // fallen or standing, the pins go down with the robot
        }
        if (robot) robot->translate({0, -step, 0}, Space::World);
        // From 0.4 down to -2.5 is 2.9 units, so at a liftSpeed of 1 the sink takes about 2.9 s.
        if (!robot || robot->position().y < bottom_height) {
            liftDown = false;
            // The old robot must go before spawn_robot() overwrites keglesRobotCopy, or nothing
            // here could reach it any more. The ball goes with it and is spawned again when the
            // next rise ends.
            destroyKeglesRobot();
            spawn_robot();
            if (pc) pc->autopilotBowling = false;
            liftUp = true;
        }
    }
}

// The distance to the spot picks one of three cases. At 1.5 units the take button is on and the
// shooter camera is set up; at 3 units take is off and the camera button on; at 8 units the
// buttons are not written at all, which leaves them to other code.
void MissionBowlingController::fixedUpdate() {
    PlayerController* pc = playerController.get();
    SceneObject* spot = missionActionPlayerPlace.get();
    SceneObject* player = playerObject.get();
    if (!pc || !spot || !player) return;
    PlayerControllerStick* stick = playerControllerStick.get();
    const float d = glm::distance(spot->position(), player->position());
    if (d < spot_reach) {
        if (stick) {
            stick->enableTakeButton(true);
            stick->enableCameraButton(false);
        }
        // The buttons above are written again in each step at the spot; the camera is handled only
        // while the flag is down.
        if (switchToShooterCamera) return;
        // One shooter camera per visit. During a rise the flag is cleared every frame; a camera
        // still live then is this same visit's, and a second one would pile up over it.
        if (!pc->cameraBowlingShooter.alive()) {
            // Counting from 0, the tip is played for the first two shooter cameras and the counter
            // then stays at 2.
            if (tip_throw_ball_audio_played_number <= 1) {
                ++tip_throw_ball_audio_played_number;
                play(locale == locale_hebrew ? tip_throw_ball_audio_iw : tip_throw_ball_audio);
            }
            pc->setCameraBowlingShooter(cameraAtBowlingObject);
        }
        switchToShooterCamera = true;
        pc->switchToShooterCamera = true;
        return;
    }
    // Away from the spot with a shooter camera still up (carried off by the game, not walked:
    // the avatar cannot walk while aiming): the view goes back, so the child is not left
    // looking down the alley from elsewhere, unable to walk.
    if (pc->cameraBowlingShooter.alive()) give_view_back(*pc);
    if (d < spot_near && stick) {
        stick->enableTakeButton(false);
        stick->enableCameraButton(true);
    }
}

// The shooter camera is destroyed even if the player has no live main camera. Otherwise both the
// main camera's component and its object are switched on, as either may have been off.
void MissionBowlingController::give_view_back(PlayerController& player) {
    scene().destroy(player.cameraBowlingShooter);
    if (Camera* main = player.cameraMain.get()) {
        main->set_enabled(true);
        main->object().set_active(true);
    }
}

void MissionBowlingController::destroyKeglesRobot() {
    scene().destroy(keglesRobotCopy);
    scene().destroy(bowlingBallCopy);
}

// Measures against the first place in the player's own list, with the same limit as fixedUpdate():
// exactly 2 units is already too far. The ball is looked up by tag, and since it is spawned only
// when a rise ends, a take during the rise normally finds none and does nothing.
void MissionBowlingController::onTake(PlayerController& player) {
    const SceneObject* spot = player.missionActionPlayerPlace.empty() ? nullptr : player.missionActionPlayerPlace[0].get();
    if (!spot || glm::distance(player.object().position(), spot->position()) >= spot_reach) return;
    SceneObject* ball = scene().find_with_tag(BowlingBallController::ball_tag);
    BowlingBallController* thrower = ball ? ball->get<BowlingBallController>() : nullptr;
    SceneObject* shooter = player.cameraBowlingShooter.get();
    if (!thrower || !shooter) return;
    thrower->ThrowBall(*shooter);
    player.start_routine(player.bowling_camera_zoom(7));
}

}  // namespace st
