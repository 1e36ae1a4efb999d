// The touch-control adapter on the player: turns the on-screen stick and zones into walking,
// turning, the take and erase actions, the camera switch and the pause. Missions switch the take,
// erase and camera zones on and off through it. While `autopilot` is set it does nothing at all.
//
// Moves and turns are per frame, like the keyboard's; the stick does nothing while paused, the
// zones go on working (the pause zone must be able to unpause).
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class PlayerController;
class GameController;
class Animator;
class TouchControls;

class PlayerControllerStick final : public Component {
    ST_COMPONENT(PlayerControllerStick)
public:
    static constexpr int STICK_WALK = 0;
    static constexpr int ZONE_A = 0;       // take: every frame while pressed
    static constexpr int ZONE_B = 1;       // erase: every frame while pressed
    static constexpr int ZONE_CAMERA = 2;  // front/back camera, once per tap
    static constexpr int ZONE_D = 3;       // no action
    static constexpr int ZONE_SCREEN = 4;  // no action
    static constexpr int ZONE_PAUSE = 5;   // the pause toggle, once per tap

    TemplateRef ctrl_orig;    // the touch controller
    SceneRef ctrl;            // the spawned controller, or none
    bool autopilot = false;
    SceneRef cameraBowlingShooter, cameraGulotShooter;  // copied from the player every frame
    ComponentRef<PlayerController> playerController;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;
    float screenWidth = 0, screenHeight = 0;
    glm::vec3 pointMax{0.0f};
    bool TakeButtonEnabled = false, EraseButtonEnabled = false;
    bool paused = false;
    ComponentRef<Animator> anim;

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;
    /// Losing the focus pauses the game as the pause zone does, except on autopilot (the
    /// controls could not unpause it then).
    void onApplicationFocus(bool focused) override;

    void enableTakeButton(bool enable);
    void enableEraseButton(bool enable);
    void enableCameraButton(bool enable);
    bool isTakeButtonEnabled() const { return TakeButtonEnabled; }
    void setCameraGulotShooter(const SceneRef& camera) { cameraGulotShooter = camera; }
    /// Inverts the pause: PlayerController.paused follows, and the time scale goes to 0 or 1.
    void toggle_pause();
    /// The stick is held this frame (its "Speed_f" then drives the animation).
    bool stick_held() const { return stick_held_; }
    TouchControls* controls() const;

private:
    void spawn_controls();
    void drive_stick(TouchControls& controls);
    void set_speed(float value);
    bool stick_held_ = false;
};

}  // namespace st
