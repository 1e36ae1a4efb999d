/*
 * Turns and raises its object on each physics step until the destruction that start() schedules.
 */
#include "shapes/completed_shape_lifter.hpp"

#include "platform/scene/scene.hpp"

namespace st {

void CompletedShapeLifter::visit(FieldVisitor& v) {
    v.field("rotateSpeed", rotateSpeed);
    v.field("liftUpSpeed", liftUpSpeed);
    v.field("timeToLive", timeToLive);
    v.field("sphere", sphere);
}

void CompletedShapeLifter::start() {
    sphere = object().ref();
    scene().destroy_after(sphere, timeToLive);
}

void CompletedShapeLifter::fixedUpdate() {
    // No delta_time() here: another physics step length would change the speed of the turn but not
    // of the rise.
    object().rotate({0, rotateSpeed, 0}, Space::Self);
    object().translate({0, delta_time() * liftUpSpeed, 0}, Space::World);
}

}  // namespace st
