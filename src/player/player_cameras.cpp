// The player's cameras as the sequencer and the game shell need them: which camera is the main
// one now, and the fly-over that shows a finished shape.
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {

Camera* PlayerController::getCameraMain() const {
    // The cameras themselves, not cameraMain: none while a shooter or fly-over camera has the view.
    for (const ComponentRef<Camera>* c : {&cameraBack, &cameraFront})
        if (Camera* cam = c->get(); cam && cam->enabled() && cam->object().active()) return cam;
    return nullptr;
}

void PlayerController::enableMainCamera() {
    if (Camera* main = cameraMain.get()) main->object().set_active(true);
}

Routine PlayerController::delayed_camera_zoom(float duration) {
    SceneObject* spawned = scene().spawn(cameraZoomMission);
    SceneRef fly_over(spawned);
    if (Camera* main = cameraMain.get()) {
        main->object().set_active(false);
        main->set_enabled(false);
    }
    if (SceneObject* f = fly_over.get()) f->set_active(true);
    co_await wait_seconds(duration);
    if (SceneObject* f = fly_over.get()) f->set_active(false);
    if (Camera* main = cameraMain.get()) {
        main->set_enabled(true);
        main->object().set_active(true);
    }
}

}  // namespace st
