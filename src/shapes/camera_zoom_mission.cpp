/*
 * Moves its own object as a camera flight once a hold has passed, with the forward move and the
 * climb each ended by its own test. start() sets two clocks going at once, the hold and the
 * object's destruction, so at most 30 seconds are left for flying. The view size, measured on
 * frames and on physics steps alike, picks which pair of stop lines counts.
 */
#include "shapes/camera_zoom_mission.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void CameraZoomMission::visit(FieldVisitor& v) {
    v.field("forwardSpeed", forwardSpeed);
    v.field("liftUpSpeed", liftUpSpeed);
    v.field("go", go);
    v.field("screenWidth", screenWidth);
    v.field("screenHeight", screenHeight);
    v.field("pointMax", pointMax);
    v.field("cameraObject", cameraObject);
    v.field("x_end", x_end);
    v.field("y_end", y_end);
}

void CameraZoomMission::start() {
    if (!cameraObject.alive()) cameraObject = object().ref();
    measure_screen();
    start_routine(start_go(hold_seconds));
    scene().destroy_after(object().ref(), life_seconds);
}

Routine CameraZoomMission::start_go(double seconds) {
    co_await wait_seconds(seconds);
    go = true;
}

void CameraZoomMission::update() { measure_screen(); }

void CameraZoomMission::measure_screen() {
    const SceneObject* measured = cameraObject.get();
    const Camera* camera = measured ? measured->get<Camera>() : nullptr;
    // Without a camera the last size stays; at the initial 0 by 0 the width is not less than the
    // height, so index 1 is used.
    if (!camera) return;
    pointMax = camera->ViewportToScreenPoint({1, 1, 0});
    screenWidth = pointMax.x;
    screenHeight = pointMax.y;
}

void CameraZoomMission::fixedUpdate() {
    if (!go) return;
    // The screen is measured again here, so a turn of the device moves the lines at this very step.
    measure_screen();
    const size_t i = screenWidth < screenHeight ? 0 : 1;
    const float step_s = delta_time();
    SceneObject& self = object();
    // The moves follow the object's own axes but the stop lines are world coordinates, so on a
    // tilted camera each move can shift both. The test comes before the step, so the object may
    // end up to one step past a line.
    if (i < x_end.size() && self.position().x > x_end[i]) self.translate({0, 0, step_s * forwardSpeed}, Space::Self);
    if (i < y_end.size() && self.position().y < y_end[i]) self.translate({0, step_s * liftUpSpeed, 0}, Space::Self);
}

}  // namespace st
