// A character whose navigation agent only plans while its animation moves the body: the agent's
// lead over the body, smoothed, drives the animator's "Speed_f"; the body is pulled after the
// agent when it falls behind by more than the agent's radius; and after the animation has moved
// the body over the ground, the mesh gives it its height.
#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/component.hpp"

namespace st {

class Animator;
class NavMeshAgent;

class LocomotionSimpleAgent final : public Component {
    ST_COMPONENT(LocomotionSimpleAgent)
public:
    static constexpr float smoothing_s = 0.15f;
    static constexpr float pull_keeps_of_gap = 0.9f;

    ComponentRef<Animator> anim;
    ComponentRef<NavMeshAgent> agent;
    glm::vec2 smoothDeltaPosition{0.0f};  // (sideways, forwards): the body's step to the agent, smoothed
    glm::vec2 velocity{0.0f};             // that step per second

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onAnimatorMove() override;
};

}  // namespace st
