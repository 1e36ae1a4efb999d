#include "input/player_controller_stick.hpp"

#include "platform/animation/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/touch/touch_controls.hpp"
#include "player/player_controller.hpp"
#include "player/shooter_yaw_limits.hpp"
#include "shell/game_controller.hpp"

namespace st {

void PlayerControllerStick::visit(FieldVisitor& v) {
    v.field("ctrl_orig", ctrl_orig);
    v.field("ctrl", ctrl);
    v.field("autopilot", autopilot);
    v.field("cameraBowlingShooter", cameraBowlingShooter);
    v.field("cameraGulotShooter", cameraGulotShooter);
    v.field("playerController", playerController);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.field("screenWidth", screenWidth);
    v.field("screenHeight", screenHeight);
    v.field("pointMax", pointMax);
    v.field("TakeButtonEnabled", TakeButtonEnabled);
    v.field("EraseButtonEnabled", EraseButtonEnabled);
    v.field("paused", paused);
    v.method("enableTakeButton", this, &PlayerControllerStick::enableTakeButton);
    v.method("enableEraseButton", this, &PlayerControllerStick::enableEraseButton);
    v.method("enableCameraButton", this, &PlayerControllerStick::enableCameraButton);
    v.method("toggle_pause", this, &PlayerControllerStick::toggle_pause);
}

TouchControls* PlayerControllerStick::controls() const {
    SceneObject* o = ctrl.get();
    return o ? o->get<TouchControls>() : nullptr;
}

void PlayerControllerStick::spawn_controls() {
    SceneObject* spawned = scene().spawn(ctrl_orig, &object());
    ctrl = SceneRef(spawned);
    if (spawned) spawned->set_active(true);
}

void PlayerControllerStick::start() {
    anim = ComponentRef<Animator>(object().get<Animator>());
    playerController = ComponentRef<PlayerController>(object().get<PlayerController>());
    find_game_shell(scene(), gameControllerObject, gameController);
    // The platform's main camera is the screen: its top-right corner in pixels.
    const Screen& screen = scene().services().screen;
    pointMax = {static_cast<float>(screen.width), static_cast<float>(screen.height), 0};
    screenWidth = pointMax.x;
    screenHeight = pointMax.y;
    if (scene().services().device->touch_supported) spawn_controls();
}

void PlayerControllerStick::set_speed(float value) {
    if (Animator* a = anim.get()) a->SetFloat("Speed_f", value);
}

void PlayerControllerStick::update() {
    stick_held_ = false;
    PlayerController* pc = playerController.get();
    if (pc) {
        cameraBowlingShooter = pc->cameraBowlingShooter;
        cameraGulotShooter = pc->cameraGulotShooter;
    }
    if (!ctrl.alive()) spawn_controls();
    // Controls that do nothing are not shown: while the game drives the player or shows the
    // fly-over of a finished shape, the stick and the buttons go from the screen; so they do
    // while the parental gate or the grown-ups' corner is up, which they would lie over.
    const bool locked = autopilot || (pc && (pc->autopilot || pc->fly_over_showing()));
    const GameController* shell = gameController.get();
    if (TouchControls* touch = controls()) touch->set_hidden(locked || (shell && shell->dialogAppear()));
    if (autopilot) return;
    // A game controller's start button pauses and unpauses as the pause zone does, also where
    // no touch controls are on screen.
    const bool start_pressed = scene().services().input->button_went_down(Button::Start);
    TouchControls* touch = controls();
    if (!touch) {
        if (start_pressed) toggle_pause();
        return;
    }
    drive_stick(*touch);
    if (pc) {
        if (touch->zone_pressed(ZONE_A)) pc->takeButton();
        if (touch->zone_pressed(ZONE_B)) pc->cancelButton();
        if (touch->zone_tapped(ZONE_CAMERA)) pc->switchCameraFrontBack();
    }
    if (touch->zone_tapped(ZONE_PAUSE) || start_pressed) toggle_pause();
}

void PlayerControllerStick::drive_stick(TouchControls& touch) {
    PlayerController* pc = playerController.get();
    auto footsteps = [pc](float speed) {
        if (pc) pc->set_walk_run_audio(speed);
    };
    const TouchStickReading& stick = touch.stick(STICK_WALK);
    if (!stick.pressed) {
        footsteps(0);
        return;
    }
    if (paused) return;
    stick_held_ = true;
    SceneObject& me = object();
    const glm::vec3 forward = me.forward();
    const glm::vec3 back = -forward;
    SceneObject* bowling = cameraBowlingShooter.get();
    SceneObject* marbles = cameraGulotShooter.get();
    const bool shooter = bowling || marbles;
    auto move = [&](const glm::vec3& d) {
        if (pc) pc->move_avatar(d);
    };
    float angle = stick.angle;
    const float tilt = stick.tilt;
    float speed_value = 0;  // the animation's speed for this frame's move; none when nothing moves
    if (angle > 90) {
        // Pushed towards the lower right: walk backwards, turning as if mirrored upwards.
        if (!shooter) {
            move(back * tilt / 7.0f);
            speed_value = 0.2f;
        }
        angle = 180 - angle;
    } else if (angle < -90) {
        if (!shooter) {
            move(back * tilt / 7.0f);
            speed_value = 0.2f;
        }
        footsteps(0.15f);
        angle = -180 - angle;
    } else if (tilt > 0.3f && !shooter) {
        const float f = 0.75f * tilt;
        move(forward * f / 3.0f);
        speed_value = f;
        footsteps(tilt < 0.7f ? 0.15f : 1.0f);
    }
    // While the stick is held its value drives the animation (the keyboard leaves it alone), so a
    // frame that moves nothing must say so, or the avatar walks on the spot.
    set_speed(speed_value);
    if (!shooter) {
        me.rotate_yaw(angle / 20.0f);
    } else if (bowling) {
        footsteps(0);
        const float yaw = normalize_degrees(bowling->euler_angles().y);
        if (angle != 0 && bowling_shooter_yaw.may_turn(angle > 0, yaw)) bowling->rotate({0, angle / 70.0f, 0}, Space::Self);
    } else {
        footsteps(0);
        const float yaw = normalize_degrees(marbles->euler_angles().y);
        if (angle != 0 && marbles_shooter_yaw.may_turn(angle > 0, yaw)) marbles->rotate({0, angle / 30.0f, 0}, Space::Self);
    }
    if (tilt < 0.2f) footsteps(0);
}

void PlayerControllerStick::onApplicationFocus(bool focused) {
    if (!focused && !paused && !autopilot) toggle_pause();
}

void PlayerControllerStick::toggle_pause() {
    paused = !paused;
    if (PlayerController* pc = playerController.get()) pc->paused = paused;
    scene().clock().set_time_scale(paused ? 0.0f : 1.0f);
}

void PlayerControllerStick::enableTakeButton(bool enable) {
    TouchControls* touch = controls();
    if (!touch) return;
    TakeButtonEnabled = enable;
    touch->enable_zone(ZONE_A, enable);
}

void PlayerControllerStick::enableEraseButton(bool enable) {
    TouchControls* touch = controls();
    if (!touch) return;
    EraseButtonEnabled = enable;
    touch->enable_zone(ZONE_B, enable);
}

void PlayerControllerStick::enableCameraButton(bool enable) {
    if (TouchControls* touch = controls()) touch->enable_zone(ZONE_CAMERA, enable);
}

}  // namespace st
