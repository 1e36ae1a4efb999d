/*
 * Turns named parameters into a skinned character's pose. start() resolves the rig, clips and
 * parameters once into pointers and indices; after that sample() freezes the parameter values and
 * poses the rig, and lateUpdate() adds the look-at and writes the palette shared with the skinned
 * meshes. pose_ holds each bone's turn against its parent and model_ the same pose in the
 * character's space, so a change to the first must be carried into the second before attachments
 * or the palette read it. Without a rig only the parameters work.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/animation/bone_attachment.hpp"
#include "platform/render/skinned_mesh.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/field_access.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/trace.hpp"

namespace st {

void Animator::visit(FieldVisitor& v) {
    v.field("controller", controller);
    v.field("blendParameter", blendParameter);
    v.field("blendClips", blendClips);
    v.field("blendThresholds", blendThresholds);
    v.field("layerParameters", layerParameters);
    v.field("layerClips", layerClips);
    v.field("fadeSeconds", fadeSeconds);
    v.method("SetBool", this, &Animator::SetBool);
    v.method("SetFloat", this, &Animator::SetFloat);
}

void Animator::start() {
    // The list holds a plain pointer, so onDestroy() has to take it out again before this object
    // goes.
    if (scene().has_services()) scene().services().animators.push_back(this);
    bind_rig();
}

void Animator::onDestroy() {
    if (scene().has_services()) std::erase(scene().services().animators, this);
}

// --- parameters --------------------------------------------------------------------------------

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

// Gives an index rather than a pointer because parameters_ may reallocate as it grows; entries are
// never removed, so the index stays good. An empty name gives -1, which pose_rig() reads as no
// parameter. A parameter made here is not yet marked as set, so its first set() is still traced,
// even with 0.
int Animator::parameter_index(const std::string& name, bool is_bool) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    parameters_.push_back(Parameter{name, 0.0f, 0.0f, is_bool});
    return static_cast<int>(parameters_.size() - 1);
}

void Animator::set(const std::string& name, float value, bool is_bool) {
    Parameter* p = find(name);
    if (!p) {
        parameters_.push_back(Parameter{name, 0.0f, 0.0f, is_bool});
        p = &parameters_.back();
    } else if (p->value == value && p->ever_set) {
        return;
    }
    p->value = value;
    p->ever_set = true;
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

// Lags behind GetFloat(): a value set after this frame's sample() shows up here only at the next
// one.
float Animator::sampled_float(const std::string& name) const {
    const Parameter* p = find(name);
    return p ? p->sampled : 0.0f;
}

bool Animator::sampled_bool(const std::string& name) const { return sampled_float(name) != 0; }

void Animator::sample() {
    // All values are copied before posing, so the blend and the layers work from the same moment.
    for (Parameter& p : parameters_) p.sampled = p.value;
    if (rig_) pose_rig(delta_time());
}

// --- the rig -----------------------------------------------------------------------------------

void Animator::bind_rig() {
    rig_ = find_rig(controller);
    if (!rig_) return;
    const int bones = rig_->skeleton.size();
    pose_.reset(bones);
    scratch_.reset(bones);
    // Gives model_ a pose before the first sample(), since the attachments and the palette are
    // filled from it at the end of this method.
    model_.compute(rig_->skeleton, pose_);

    // The controller's parameters exist from the start, so the pose never looks one up by name.
    blend_parameter_ = parameter_index(blendParameter, false);
    blend_.clear();
    // Entries without a partner in the other list, and clips the rig does not have, are left out.
    for (size_t i = 0; i < blendClips.size() && i < blendThresholds.size(); ++i)
        if (const Clip* c = rig_->find_clip(blendClips[i])) blend_.push_back({c, blendThresholds[i]});
    // pose_rig() scans for the first threshold above the value, so they must rise. The stable sort
    // keeps clips with equal thresholds in their listed order.
    std::stable_sort(blend_.begin(), blend_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    blend_weights_.assign(blend_.size(), 0.0f);
    if (!blend_weights_.empty()) blend_weights_[0] = 1.0f;
    layers_.clear();
    // The listed order is kept, as it decides which layer lies over which.
    for (size_t i = 0; i < layerParameters.size() && i < layerClips.size(); ++i)
        if (const Clip* c = rig_->find_clip(layerClips[i])) layers_.push_back({parameter_index(layerParameters[i], true), c});

    // Must exist before bind_pieces(), which hands this same palette to each skinned mesh; later
    // frames rewrite its contents in place.
    palette_ = std::make_shared<SkinPalette>();
    palette_->resize(bones);
    attachments_.clear();
    bind_pieces(object(), true);
    move_attachments();
    write_palette();
}

void Animator::bind_pieces(SceneObject& o, bool is_root) {
    // The pieces of this character: down the tree, but not into another animated character.
    if (!is_root && o.get<Animator>()) return;
    for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        if (auto* skin = dynamic_cast<SkinnedMesh*>(c.get())) skin->bind(rig_->mesh, palette_);
        // Only direct children qualify: follow() writes a local position, and only there is the
        // parent's space the character's space.
        if (auto* attached = dynamic_cast<BoneAttachment*>(c.get()); attached && o.parent() == &object()) {
            const int b = rig_->skeleton.find(attached->bone);
            if (b < 0) continue;
            // Reads the object's present local place as its offset from the resting bone, so it
            // has to run before move_attachments() first moves the object.
            attached->attach(b, rig_->skeleton.bone(b).rest_position);
            attachments_.emplace_back(attached);
        }
    }
    for (SceneObject* child : o.children()) bind_pieces(*child, false);
}

void Animator::pose_rig(float dt) {
    const Skeleton& skeleton = rig_->skeleton;

    // The blend: the two clips around the parameter's value, mixed by where it lies between them.
    const float value = blend_parameter_ >= 0 ? parameters_[static_cast<size_t>(blend_parameter_)].sampled : 0.0f;
    std::fill(blend_weights_.begin(), blend_weights_.end(), 0.0f);
    if (!blend_.empty()) {
        // Finds the first threshold above the value. With thresholds 0, 2, 5 and a value of 3.5,
        // upper is 2 and t = 1.5 / 3 = 0.5, so the last two clips get half each. A value of
        // exactly 2 gives t = 0, all of the middle clip.
        size_t upper = 0;
        while (upper < blend_.size() && blend_[upper].second <= value) ++upper;
        if (upper == 0) blend_weights_.front() = 1.0f;
        else if (upper == blend_.size()) blend_weights_.back() = 1.0f;
        else {
            const float lo = blend_[upper - 1].second, hi = blend_[upper].second;
            const float t = hi > lo ? (value - lo) / (hi - lo) : 1.0f;
            blend_weights_[upper - 1] = 1.0f - t;
            blend_weights_[upper] = t;
        }
    }
    // The shared phase runs at the weighted mean speed: clips of 1.4 and 2.3 cycles per second at
    // half weight each advance it by 1.85 a second.
    float rate = 0.0f;
    for (size_t i = 0; i < blend_.size(); ++i) rate += blend_weights_[i] * blend_[i].first->cycles_per_second;
    blend_phase_ = std::fmod(blend_phase_ + rate * dt, 1.0f);

    pose_.reset(skeleton.size());
    float mixed = 0.0f;
    for (size_t i = 0; i < blend_.size(); ++i) {
        const float w = blend_weights_[i];
        if (w <= 0.0f) continue;
        scratch_.reset(skeleton.size());
        blend_[i].first->pose(blend_phase_, scratch_);
        mixed += w;
        // A running average: dividing by the weight so far makes the first clip count fully.
        // Weights 0.25 and 0.75 give steps of 1 and 0.75, leaving the first clip its 0.25.
        pose_.blend_towards(scratch_, w / mixed);
    }

    // The layers, each fading towards its parameter, over what lies below.
    float held = 0.0f;  // how much a whole-body clip holds the character in place
    // The share of a full fade this frame covers: 0.05 s of a 0.2 s fade is 0.25, so four such
    // frames complete it. A fade time of zero or less switches at once, even when no time passes.
    const float fade_step = fadeSeconds > 0.0f ? dt / fadeSeconds : 1.0f;
    for (Layer& layer : layers_) {
        const float goal = layer.parameter >= 0 && parameters_[static_cast<size_t>(layer.parameter)].sampled != 0 ? 1.0f : 0.0f;
        const float before = layer.weight;
        if (dt > 0.0f || fadeSeconds <= 0.0f)
            layer.weight = goal > layer.weight ? std::min(goal, layer.weight + fade_step) : std::max(goal, layer.weight - fade_step);
        // Only a layer that had faded out fully restarts; one switched back on during its fade-out
        // carries on from its phase.
        if (before <= 0.0f && layer.weight > 0.0f) layer.phase = 0.0f;  // a clip starts from its beginning
        if (layer.weight <= 0.0f) continue;
        layer.phase = std::fmod(layer.phase + layer.clip->cycles_per_second * dt, 1.0f);
        scratch_.reset(skeleton.size());
        layer.clip->pose(layer.phase, scratch_);
        pose_.blend_towards(scratch_, layer.weight, &layer.clip->mask);
        if (layer.clip->whole_body) held = std::max(held, layer.weight);
    }

    model_.compute(skeleton, pose_);
    // The blend value doubles as speed in units per second: 4 with a whole-body layer at weight
    // 0.25 leaves 3.
    const float speed = value * (1.0f - held);
    delta_position_ = blend_parameter_ >= 0 ? object().forward() * speed * dt : glm::vec3(0.0f);
    move_attachments();
}

void Animator::lateUpdate() {
    if (!rig_) return;
    if (look_at_.weight > 0.0f) {
        apply_look_at();
        // The attachments already followed the pose in sample(); the look-at has since turned
        // bones under them.
        move_attachments();
    }
    look_at_.weight = 0.0f;  // set again by the next IK pass, or gone
    // Comes last so that the meshes get the look-at too.
    write_palette();
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    (void)eyesWeight;
    look_at_.weight = std::clamp(weight, 0.0f, 1.0f);
    look_at_.body = std::clamp(bodyWeight, 0.0f, 1.0f);
    look_at_.head = std::clamp(headWeight, 0.0f, 1.0f);
    look_at_.clamp = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::SetLookAtPosition(const glm::vec3& world_position) { look_at_.position = world_position; }

void Animator::turn_in_character_space(int b, const glm::quat& turn) {
    // A turn about the character's axes, written back as the bone's turn against its parent.
    const int parent = rig_->skeleton.bone(b).parent;
    const glm::quat parent_rotation = parent >= 0 ? model_.rotation[static_cast<size_t>(parent)] : glm::quat(1, 0, 0, 0);
    // Multiplying from the left turns about the character's axes, not the bone's own. Taking the
    // parent's rotation off again gives the local turn that pose_ stores, and model_ is then
    // brought up to date for the next turn or reader.
    const glm::quat wanted = turn * model_.rotation[static_cast<size_t>(b)];
    pose_.bones[static_cast<size_t>(b)].rotation = glm::normalize(glm::inverse(parent_rotation) * wanted);
    model_.recompute_from(rig_->skeleton, pose_, b);
}

void Animator::apply_look_at() {
    const int head = rig_->head_bone;
    if (head < 0) return;
    const SceneObject& o = object();
    const glm::vec3 scale = o.local_scale();
    const glm::vec3 safe_scale = glm::max(glm::abs(scale), glm::vec3(1e-4f));
    // Brings the world point into the character's space, where model_ lives; the floor on the
    // scale prevents division by zero.
    const glm::vec3 target = glm::inverse(o.rotation()) * (look_at_.position - o.position()) / safe_scale;
    const glm::vec3 eye = model_.position[static_cast<size_t>(head)] + model_.rotation[static_cast<size_t>(head)] * rig_->eye_offset;
    const glm::vec3 to = target - eye;
    // A target on the eye itself has no direction to normalize.
    if (glm::dot(to, to) < 1e-8f) return;
    const glm::vec3 d = glm::normalize(to);
    // Yaw right and pitch down are positive, as the rig's turns are.
    const float limit = (1.0f - look_at_.clamp) * glm::pi<float>();
    const float yaw = std::clamp(std::atan2(d.x, d.z), -limit, limit);
    const float pitch = std::clamp(-std::asin(std::clamp(d.y, -1.0f, 1.0f)), -std::min(limit, 1.2f), std::min(limit, 1.2f));
    auto turn = [](float y, float p) {
        return glm::angleAxis(y, glm::vec3(0, 1, 0)) * glm::angleAxis(p, glm::vec3(1, 0, 0));
    };
    const float w = look_at_.weight;
    // The chest goes first, as its turn carries the head along and the head's share is added on
    // top. At full weight, a yaw of 60 degrees with body 0.3 and head 0.7 gives 18 and then 42.
    if (rig_->chest_bone >= 0 && look_at_.body > 0.0f)
        turn_in_character_space(rig_->chest_bone, turn(yaw * w * look_at_.body, pitch * w * look_at_.body));
    if (look_at_.head > 0.0f) turn_in_character_space(head, turn(yaw * w * look_at_.head, pitch * w * look_at_.head));
}

void Animator::move_attachments() {
    for (const ComponentRef<BoneAttachment>& ref : attachments_) {
        BoneAttachment* a = ref.get();
        if (!a) continue;
        const auto b = static_cast<size_t>(a->bone_index());
        a->follow(model_.position[b], model_.rotation[b]);
    }
}

void Animator::write_palette() {
    const Skeleton& skeleton = rig_->skeleton;
    SkinPalette& p = *palette_;
    // Needs a rig with at least one bone.
    glm::vec3 lo = model_.position[0], hi = lo;
    for (int b = 0; b < skeleton.size(); ++b) {
        p.set(b, model_.skin_matrix(skeleton, b));
        lo = glm::min(lo, model_.position[static_cast<size_t>(b)]);
        hi = glm::max(hi, model_.position[static_cast<size_t>(b)]);
    }
    // Around the joints, grown by what hangs off them: the head's round, a hat's brim, a hand.
    p.bounds.center = (lo + hi) * 0.5f;
    // Half the diagonal of the box around the joints reaches each of them: a 2 unit diagonal gives
    // 1 + 0.6 = 1.6.
    p.bounds.radius = glm::distance(lo, hi) * 0.5f + 0.6f;
    p.root_scale = object().local_scale();
}

// Adds the step to where the object stands now, so read it before moving the object, or the step
// counts twice.
glm::vec3 Animator::rootPosition() const { return object().position() + delta_position_; }

int Animator::bone(std::string_view name) const { return rig_ ? rig_->skeleton.find(name) : -1; }

glm::quat Animator::bone_local_rotation(int b) const {
    return b >= 0 && static_cast<size_t>(b) < pose_.bones.size() ? pose_.bones[static_cast<size_t>(b)].rotation : glm::quat(1, 0, 0, 0);
}

glm::vec3 Animator::bone_position(int b) const {
    return b >= 0 && static_cast<size_t>(b) < model_.position.size() ? model_.position[static_cast<size_t>(b)] : glm::vec3(0.0f);
}

glm::quat Animator::bone_rotation(int b) const {
    return b >= 0 && static_cast<size_t>(b) < model_.rotation.size() ? model_.rotation[static_cast<size_t>(b)] : glm::quat(1, 0, 0, 0);
}

// Blend entries add up, as one clip may be listed at several thresholds, while layers count by
// their strongest. Layers lying above do not lower the result, so a covered clip can still report
// 1.
float Animator::clip_weight(std::string_view clip) const {
    float w = 0.0f;
    for (size_t i = 0; i < blend_.size(); ++i)
        if (blend_[i].first->name == clip) w += blend_weights_[i];
    for (const Layer& layer : layers_)
        if (layer.clip->name == clip) w = std::max(w, layer.weight);
    return w;
}

}  // namespace st
