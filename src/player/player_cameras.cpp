// The player's cameras as the sequencer and the game shell need them: which camera is the main
// one now, and the fly-over that shows a finished shape.
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shapes/camera_zoom_mission.hpp"

namespace st {

Camera* PlayerController::getCameraMain() const {
    // The cameras themselves, not cameraMain: none while a shooter or fly-over camera has the view.
    for (const ComponentRef<Camera>* c : {&cameraBack, &cameraFront})
        if (Camera* cam = c->get(); cam && cam->enabled() && cam->object().active()) return cam;
    return nullptr;
}

void PlayerController::main_camera_off() {
    if (Camera* main = cameraMain.get()) {
        main->object().set_active(false);
        main->set_enabled(false);
    }
}

void PlayerController::main_camera_on() {
    // cameraMain is read now: the front/back switch may have changed it meanwhile.
    if (Camera* main = cameraMain.get()) {
        main->set_enabled(true);
        main->object().set_active(true);
    }
}

void PlayerController::enableMainCamera() {
    if (Camera* main = cameraMain.get()) main->object().set_active(true);
}

Routine PlayerController::delayed_camera_zoom(float duration) {
    SceneObject* spawned = scene().spawn(cameraZoomMission, &object());
    fly_over_camera_ = SceneRef(spawned);
    if (spawned)
        if (CameraZoomMission* zoom = spawned->get<CameraZoomMission>()) zoom->setCameraObject(fly_over_camera_);
    fly_over_handed_from_ = cameraMain;
    main_camera_off();
    if (SceneObject* f = fly_over_camera_.get()) f->set_active(true);
    co_await wait_seconds(duration);
    if (SceneObject* f = fly_over_camera_.get()) f->set_active(false);
    give_view_back_from_fly_over();
}

void PlayerController::give_view_back_from_fly_over() {
    // The camera turned off for the fly-over comes back even if cameraMain is another one now,
    // so no later switch lands on a disabled camera.
    if (Camera* before = fly_over_handed_from_.get()) before->set_enabled(true);
    fly_over_handed_from_ = {};
    main_camera_on();
}

bool PlayerController::fly_over_showing() const {
    const SceneObject* f = fly_over_camera_.get();
    return f && f->active_self();
}

}  // namespace st

namespace st {

void PlayerController::switchCameraFrontBack() {
    // During a fly-over the view is the fly-over's: a switch now would put a player camera over it.
    if (fly_over_showing()) return;
    const bool front_was_chosen = camFrontEnabled;
    camFrontEnabled = !camFrontEnabled;
    Camera* back = cameraBack.get();
    Camera* front = cameraFront.get();
    if (front_was_chosen) {
        if (back) back->object().set_active(true);
        if (front) front->object().set_active(false);
        cameraMain = cameraBack;
    } else {
        if (back) back->object().set_active(false);
        if (front) front->object().set_active(true);
        cameraMain = cameraFront;
    }
}

void PlayerController::setCameraBowlingShooter(const TemplateRef& camera) {
    cameraBowlingShooter = SceneRef(scene().spawn(camera, &object()));
    main_camera_off();
    if (SceneObject* shooter = cameraBowlingShooter.get()) shooter->set_active(true);
}

void PlayerController::setCameraGulotShooter(const TemplateRef& camera) {
    // The main camera stays on: the shooter camera's template draws over it.
    cameraGulotShooter = SceneRef(scene().spawn(camera, &object()));
}

void PlayerController::destroyCameraGulotShooter() { scene().destroy(cameraGulotShooter); }

Routine PlayerController::bowling_camera_zoom(float duration) {
    bowling_zoom_camera_ = SceneRef(scene().spawn(cameraZoomBowling, &object()));
    if (SceneObject* shooter = cameraBowlingShooter.get()) {
        shooter->set_active(false);
        scene().destroy(*shooter);
    }
    if (SceneObject* z = bowling_zoom_camera_.get()) z->set_active(true);
    co_await wait_seconds(duration);
    if (SceneObject* z = bowling_zoom_camera_.get()) z->set_active(false);
    main_camera_on();
}

}  // namespace st
