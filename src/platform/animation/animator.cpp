#include "platform/animation/animator.hpp"

#include <algorithm>

#include "platform/scene/engine_services.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/field_access.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void Animator::visit(FieldVisitor& v) {
    v.field("controller", controller);
    v.method("SetBool", this, &Animator::SetBool);
    v.method("SetFloat", this, &Animator::SetFloat);
}

void Animator::start() {
    if (scene().has_services()) scene().services().animators.push_back(this);
}

void Animator::onDestroy() {
    if (scene().has_services()) std::erase(scene().services().animators, this);
}

Animator::Parameter* Animator::find(const std::string& name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::find(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::set(const std::string& name, float value, bool is_bool) {
    Parameter* p = find(name);
    if (!p) {
        parameters_.push_back(Parameter{name, 0.0f, 0.0f, is_bool});
        p = &parameters_.back();
    } else if (p->value == value) {
        return;
    }
    p->value = value;
    if (Trace* trace = scene().tracing()) {
        if (is_bool) trace->write({{"ev", "anim"}, {"id", object().id()}, {"param", name}, {"value", value != 0}});
        else trace->write({{"ev", "anim"}, {"id", object().id()}, {"param", name}, {"value", tidy(value)}});
    }
}

void Animator::SetBool(const std::string& name, bool value) { set(name, value ? 1.0f : 0.0f, true); }
void Animator::SetFloat(const std::string& name, float value) { set(name, value, false); }

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = find(name);
    return p && p->value != 0;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = find(name);
    return p ? p->value : 0.0f;
}

float Animator::sampled_float(const std::string& name) const {
    const Parameter* p = find(name);
    return p ? p->sampled : 0.0f;
}

bool Animator::sampled_bool(const std::string& name) const { return sampled_float(name) != 0; }

void Animator::sample() {
    for (Parameter& p : parameters_) p.sampled = p.value;
}

}  // namespace st
