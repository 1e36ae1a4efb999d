// Walking and turning from the keyboard, the three retreats the missions switch on, the footstep
// loops, and the shooter cameras that take the turning input while the player throws.
//
// Moves and turns are per frame, not scaled by the frame time: the keyboard still walks while the
// game is paused.
#include <glm/geometric.hpp>

#include "input/player_controller_stick.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "player/shooter_yaw_limits.hpp"

namespace st {

bool PlayerController::shooter_camera_set() const { return cameraBowlingShooter.alive() || cameraGulotShooter.alive(); }

void PlayerController::set_speed_parameter(float value) {
    if (Animator* a = anim.get()) a->SetFloat("Speed_f", value);
}

void PlayerController::move_avatar(const glm::vec3& displacement) {
    // The character controller slides along walls and follows the ground; a player without one
    // (a test's bare avatar) moves freely.
    if (CharacterController* body = object().get<CharacterController>()) body->Move(displacement);
    else object().translate(displacement, Space::World);
}

void PlayerController::turn(bool left, float avatar_degrees) {
    // The bowling camera is tested first: with both set, it is the one that turns.
    SceneObject* camera = cameraBowlingShooter.get();
    ShooterYawLimits limits = bowling_shooter_yaw;
    if (!camera) {
        camera = cameraGulotShooter.get();
        limits = marbles_shooter_yaw;
    }
    if (!camera) {
        object().rotate_yaw(avatar_degrees);
        return;
    }
    const float yaw = normalize_degrees(camera->euler_angles().y);
    const float step = rotateSpeed / 5;
    if (limits.may_turn(!left, yaw)) camera->rotate({0, left ? -step : step, 0}, Space::Self);
}

bool PlayerController::retreat(const SceneRef& place, float distance, float speed_factor) {
    SceneObject* p = place.get();
    if (p && glm::distance(object().position(), p->position()) < distance) {
        move_avatar(-object().forward() * speed_factor * speed);
        set_speed_parameter(speed_factor * speed);
        return true;
    }
    set_speed_parameter(0);
    return false;
}

void PlayerController::lateUpdate() {
    // The retreats come first; the first flag set decides the frame and the keys are ignored.
    if (autopilot) {
        retreat(missionPlaceShapes3D, 10, 2);
        return;
    }
    if (autopilotBowling) {
        retreat(missionPlaceBowling, 3.5f, 1);
        return;
    }
    if (autopilotGulot) {
        if (!retreat(missionPlaceGulot, 3.5f, 2)) {
            autopilotGulot = false;
            destroyCameraGulotShooter();
            enableMainCamera();
            switchToShooterCamera = false;
        }
        return;
    }

    const Input& input = *scene().services().input;
    const glm::vec3 forward = object().forward();
    const bool shooter = shooter_camera_set();
    const float h = input.axis(Axis::Horizontal);
    const float v = input.axis(Axis::Vertical);
    if (h < -0.2f) turn(true, h * rotateSpeed);
    if (h > 0.2f) turn(false, h * rotateSpeed);
    float s = 0;
    if (v < -0.2f && !shooter) {
        s = speed;
        move_avatar(-forward * speed);
    }
    if (v > 0.2f && !shooter) {
        move_avatar(forward * 2.0f * speed * v);
        s = v >= 0.6f ? 4 * speed : speed;
    }
    if (input.button_went_down(Button::Fire3)) takeButton();
    if (input.button_went_down(Button::Fire2)) cancelButton();
    if (input.key_held(Key::Up) && !shooter) {
        s = input.key_held(Key::LeftShift) ? 4 * speed : speed;
        move_avatar(forward * s);
    }
    if (input.key_held(Key::Down) && !shooter) {
        s = speed;
        move_avatar(-forward * speed);
    }
    if (input.key_held(Key::Left)) turn(true, -rotateSpeed);
    if (input.key_held(Key::Right)) turn(false, rotateSpeed);
    if (input.key_held(Key::LeftCtrl) || input.key_held(Key::RightCtrl)) takeButton();
    if (input.key_held(Key::Space)) cancelButton();
    // While the touch stick is held its value drives the animation: keys that move nothing leave it.
    const PlayerControllerStick* stick = playerControllerStick.get();
    if (s != 0 || !stick || !stick->stick_held()) set_speed_parameter(s);
}

void PlayerController::set_walk_run_audio(float curSpeed) {
    AudioSource* walking = audioSource.size() > 1 ? audioSource[1].get() : nullptr;
    AudioSource* running = audioSource.size() > 2 ? audioSource[2].get() : nullptr;
    if (walking && running) {
        if (curSpeed == 0.15f) {
            walking->set_mute(false);
            running->set_mute(true);
        } else {
            walking->set_mute(true);
            running->set_mute(!(curSpeed > 0.15f));
        }
    }
    if (autopilot || autopilotBowling || autopilotGulot) {
        if (walking) walking->set_mute(true);
        if (running) running->set_mute(true);
    }
}

}  // namespace st
