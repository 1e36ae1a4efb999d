/*
 * Moves its object in fixed steps on two independent axes, each with its own world limit, while a
 * timed destroy set in start() ends its life.
 */
#include "missions/bowling/camera_zoom_bowling.hpp"

#include "platform/scene/scene.hpp"

namespace st {

void CameraZoomBowling::visit(FieldVisitor& v) {
    v.field("forwardSpeed", forwardSpeed);
    v.field("liftUpSpeed", liftUpSpeed);
}

void CameraZoomBowling::start() { scene().destroy_after(object().ref(), life_s); }

void CameraZoomBowling::fixedUpdate() {
    SceneObject& self = object();
    const float step_s = delta_time();
    // Tested before the move, so the last step may carry it slightly past stop_x.
    if (self.position().x < stop_x) self.translate({0, 0, forwardSpeed * step_s}, Space::Self);
    if (self.position().y > low_y) self.translate({0, -liftUpSpeed * step_s, 0}, Space::Self);
}

}  // namespace st
