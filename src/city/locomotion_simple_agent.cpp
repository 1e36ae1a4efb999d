/*
 * Keeps a body and its navigation agent loosely coupled. Each frame measures the gap between them,
 * turns it into an animation speed and a look target, and closes part of it when it grows too
 * wide. The animator's move callback then writes the position the animation reached.
 */
#include "city/locomotion_simple_agent.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "city/look_at.hpp"
#include "platform/animation/animator.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {
void LocomotionSimpleAgent::visit(FieldVisitor& v) {
    v.field("anim", anim);
    v.field("agent", agent);
}

void LocomotionSimpleAgent::start() {
    anim = object().get<Animator>();
    agent = object().get<NavMeshAgent>();
    if (agent) agent->updatePosition = false;
}

void LocomotionSimpleAgent::update() {
    NavMeshAgent* a = agent.get();
    if (!a) return;
    SceneObject& body = object();
    const float dt = delta_time();
    const glm::vec3 delta = a->nextPosition() - body.position();
    const glm::vec2 step(glm::dot(delta, body.right()), glm::dot(delta, body.forward()));
    // A frame of 0.03 s blends in a fifth of the new step; one of 0.15 s or longer takes it whole.
    const float k = std::clamp(dt / smoothing_s, 0.0f, 1.0f);
    smoothDeltaPosition += (step - smoothDeltaPosition) * k;
    // A frame of almost no time keeps the last velocity instead of dividing by zero.
    if (dt > 1e-5f) velocity = smoothDeltaPosition / dt;
    if (Animator* animator = anim.get()) animator->SetFloat("Speed_f", glm::length(velocity));
    if (LookAt* look = body.get<LookAt>()) look->lookAtTargetPosition = a->steeringTarget() + body.forward();
    // The body covers a tenth of the gap: 1 unit behind an agent of radius 0.5, it moves 0.1 and
    // stays 0.9 behind.
    if (glm::length(delta) > a->radius) body.set_position(a->nextPosition() - pull_keeps_of_gap * delta);
}

void LocomotionSimpleAgent::onAnimatorMove() {
    NavMeshAgent* a = agent.get();
    Animator* animator = anim.get();
    if (!a || !animator) return;
    const glm::vec3 root = animator->rootPosition();
    object().set_position({root.x, a->nextPosition().y, root.z});
}

}  // namespace st
