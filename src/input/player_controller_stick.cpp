#include "input/player_controller_stick.hpp"

#include "platform/animation/animator.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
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
}

void PlayerControllerStick::start() {
    // The links the rest of the game reads; the stick and zones come with the touch controls.
    playerController = ComponentRef<PlayerController>(object().get<PlayerController>());
    anim = ComponentRef<Animator>(object().get<Animator>());
    if (SceneObject* shell = scene().find_with_tag("GameController")) {
        gameControllerObject = SceneRef(shell);
        gameController = ComponentRef<GameController>(shell->get<GameController>());
    }
}

}  // namespace st
