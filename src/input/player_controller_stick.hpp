// The touch-control adapter on the player: turns the on-screen stick and zones into walking,
// turning, take, erase, the camera switch and the pause. Missions switch three zones on and off
// through it. While `autopilot` is set it does nothing at all.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class PlayerController;
class GameController;
class Animator;

class PlayerControllerStick final : public Component {
    ST_COMPONENT(PlayerControllerStick)
public:
    static constexpr int STICK_WALK = 0;
    static constexpr int ZONE_A = 0;       // take
    static constexpr int ZONE_B = 1;       // erase
    static constexpr int ZONE_CAMERA = 2;  // front/back camera
    static constexpr int ZONE_D = 3;
    static constexpr int ZONE_SCREEN = 4;
    static constexpr int ZONE_PAUSE = 5;

    TemplateRef ctrl_orig;    // the touch controller
    SceneRef ctrl;            // the spawned controller
    bool autopilot = false;
    SceneRef cameraBowlingShooter, cameraGulotShooter;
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
};

}  // namespace st
