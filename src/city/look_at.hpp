// Head turning: in the animator's IK pass the head looks at a point that follows its target
// smoothly (at most one full turn a second), and the look's weight fades in or out over 0.2 s.
// A walker sets the target to one unit beyond the next corner of its path.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class Animator;

class LookAt final : public Component {
    ST_COMPONENT(LookAt)
public:
    static constexpr float turn_radians_per_s = 6.28f;
    static constexpr float body_weight = 0.2f, head_weight = 0.5f, eyes_weight = 0.7f, clamp_weight = 0.5f;
    static constexpr const char* no_head_message = "No head transform - LookAt disabled";

    // Scene settings.
    SceneRef head;                          // the character's head; its position is the eye point
    glm::vec3 lookAtTargetPosition{0.0f};   // where the head should turn to (set by the walker)
    float lookAtCoolTime = 0.2f;            // s for the weight to fall from 1 to 0
    float lookAtHeatTime = 0.2f;            // s for it to rise from 0 to 1
    bool looking = true;

    // State.
    glm::vec3 lookAtPosition{0.0f};  // the point looked at, following the target
    ComponentRef<Animator> animator;
    float lookAtWeight = 0.0f;       // 0..1

    void visit(FieldVisitor& v) override;
    void start() override;
    void onAnimatorIK(int layer) override;
};

/// `current` turned towards `target` by at most `max_radians`, with the length of `target`.
glm::vec3 rotate_towards(const glm::vec3& current, const glm::vec3& target, float max_radians);
/// `value` moved towards `goal` by at most `max_step`.
float move_towards(float value, float goal, float max_step);

}  // namespace st
