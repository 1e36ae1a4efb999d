// An animator: named bool and float parameters that drive its clips. Components set them at any
// time; the animator samples them at its place in the frame (after the routines, before the
// late updates), and its IK pass and root motion follow.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class Animator final : public Component {
    ST_COMPONENT(Animator)
public:
    std::string controller;  // the clip set (the rig's idle/walk/run/... clips)

    void visit(FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    /// The values as the last animation pass sampled them.
    float sampled_float(const std::string& name) const;
    bool sampled_bool(const std::string& name) const;
    /// Called by the engine's animation pass.
    void sample();

private:
    struct Parameter {
        std::string name;
        float value = 0;     // bools are 0 or 1
        float sampled = 0;
        bool is_bool = false;
    };
    Parameter* find(const std::string& name);
    const Parameter* find(const std::string& name) const;
    void set(const std::string& name, float value, bool is_bool);
    std::vector<Parameter> parameters_;  // few per animator: a short list beats a map
};

}  // namespace st
