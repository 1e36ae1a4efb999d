/*
 * Drives a boat forward and rolls it, frame by frame, from the start time and heading that start()
 * records when it also schedules the boat's removal.
 */
#include "missions/boat/sailing_boat.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.hpp"

namespace st {

void SailingBoat::visit(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("sailSeconds", sailSeconds);
    v.field("rockDegrees", rockDegrees);
    v.field("rockSeconds", rockSeconds);
    v.field("lifeSeconds", lifeSeconds);
}

void SailingBoat::start() {
    started_at_ = time();
    yaw_ = object().euler_angles().y;
    scene().destroy_after(object().ref(), lifeSeconds);
}

void SailingBoat::update() {
    const float t = static_cast<float>(time() - started_at_);
    const float dt = delta_time();
    if (dt <= 0) return;  // paused
    // Full sail, then an easy stop over the last two seconds.
    const float slowing = std::clamp((sailSeconds - t) / 2.0f, 0.0f, 1.0f);
    // At 13 s of the default 14 slowing is 0.5, so the boat makes 0.6 m/s; from 14 s on the step
    // is zero and only the roll goes on.
    const float step = speed * slowing * dt;
    if (step > 0) {
        const glm::vec3 ahead{std::sin(yaw_ * 3.14159265f / 180), 0, std::cos(yaw_ * 3.14159265f / 180)};
        object().set_position(object().position() + ahead * step);
        sailed_ += step;
    }
    const float roll = rockDegrees * std::sin(t * 2 * 3.14159265f / std::max(rockSeconds, 0.1f));
    object().set_euler_angles({0, yaw_, roll});
}

}  // namespace st
