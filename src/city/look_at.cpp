/*
 * Each IK pass turns a stored look point about the eye towards the target, moves the look's weight
 * towards 0 or 1, and hands both to the animator. The two free functions do the limited steps.
 * Start seeds the look point and finds the animator, and it switches the component off when there
 * is no head to measure from.
 */
#include "city/look_at.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/trace.hpp"

namespace st {
glm::vec3 rotate_towards(const glm::vec3& current, const glm::vec3& target, float max_radians) {
    const float target_length = glm::length(target);
    const float current_length = glm::length(current);
    // A vector of no length has no direction, and normalizing it would divide by zero.
    if (target_length < 1e-6f || current_length < 1e-6f) return target;
    const glm::vec3 from = current / current_length, to = target / target_length;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= max_radians) return target;
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite ways: turn about any axis square to them, the vertical when it is one.
        axis = std::abs(from.y) < 0.9f ? glm::cross(from, glm::vec3(0, 1, 0)) : glm::cross(from, glm::vec3(1, 0, 0));
    }
    // Only the direction is limited; the length becomes the target's at once.
    return glm::angleAxis(max_radians, glm::normalize(axis)) * from * target_length;
}

float move_towards(float value, float goal, float max_step) {
    if (std::abs(goal - value) <= max_step) return goal;
    return value + (goal > value ? max_step : -max_step);
}

void LookAt::visit(FieldVisitor& v) {
    v.field("head", head);
    v.field("lookAtTargetPosition", lookAtTargetPosition);
    v.field("lookAtCoolTime", lookAtCoolTime);
    v.field("lookAtHeatTime", lookAtHeatTime);
    v.field("looking", looking);
    v.field("lookAtPosition", lookAtPosition);
    v.field("animator", animator);
    v.field("lookAtWeight", lookAtWeight);
}

void LookAt::start() {
    const SceneObject* eye = head.get();
    if (!eye) {
        std::fprintf(stderr, "shapetown: %s\n", no_head_message);
        if (Trace* trace = scene().tracing()) trace->log(no_head_message);
        set_enabled(false);
        return;
    }
    animator = object().get<Animator>();
    // Both points start straight ahead of the head, so there is no turn to make until a new target
    // is set.
    lookAtTargetPosition = eye->position() + object().forward();
    lookAtPosition = lookAtTargetPosition;
}

void LookAt::onAnimatorIK(int /*layer*/) {
    const SceneObject* eye = head.get();
    if (!eye) return;
    const glm::vec3 eye_at = eye->position();
    const float dt = delta_time();
    // Raising or lowering the target to eye height keeps the look level, so the head turns
    // sideways only.
    lookAtTargetPosition.y = eye_at.y;
    const glm::vec3 current = lookAtPosition - eye_at;
    const glm::vec3 target = lookAtTargetPosition - eye_at;
    lookAtPosition = eye_at + rotate_towards(current, target, dt * turn_radians_per_s);
    const float goal = looking ? 1.0f : 0.0f;
    const float time = goal > lookAtWeight ? lookAtHeatTime : lookAtCoolTime;
    // With a time of 0.2 s, a frame of 0.02 s moves the weight by 0.1, so a full fade takes ten
    // such frames. A time of zero jumps straight to the goal and avoids the division.
    lookAtWeight = time > 0 ? move_towards(lookAtWeight, goal, dt / time) : goal;
    if (Animator* a = animator.get()) {
        a->SetLookAtWeight(lookAtWeight, body_weight, head_weight, eyes_weight, clamp_weight);
        a->SetLookAtPosition(lookAtPosition);
    }
}

}  // namespace st
