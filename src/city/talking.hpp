// A person who stands and talks: a gesture drawn at random from five starts 1 s after its
// creation and every 5 s after that, and each ends 1 s after it started.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class Animator;

class Talking final : public Component {
    ST_COMPONENT(Talking)
public:
    static constexpr float first_gesture_s = 1.0f;
    static constexpr float gesture_every_s = 5.0f;
    static constexpr float gesture_lasts_s = 1.0f;
    /// The gestures' parameters, gesture 1 first.
    static constexpr const char* gestures[] = {"Dance_b", "Hands_On_Hips_b", "Cross_Arms_b", "Check_Time_b", "Wipe_Mouth_b"};

    ComponentRef<Animator> anim;  // found at creation; without one the rhythm goes on unseen

    void visit(FieldVisitor& v) override;
    void start() override;

    Routine new_action(float duration);
    Routine relax(float duration);
};

}  // namespace st
