// An animator: named bool and float parameters that drive its clips. Components set them at any
// time; the animator samples them at its place in the frame (after the routines, before the
// late updates), and its IK pass and root motion follow.
//
// Which clips the parameters drive is the animator's controller, given as scene settings:
//   - `controller` names the rig (its skeleton, mesh and clips; see rig.hpp);
//   - a blend on one float parameter (`blendParameter`): `blendClips` at `blendThresholds`
//     (rising), the pose mixed between the two clips whose thresholds the value lies between
//     (below the first, the first; above the last, the last); they share one phase, so a walk
//     and a run stay in step while they mix;
//   - layers, each a bool parameter (`layerParameters`) playing a clip (`layerClips`) over what
//     is below it, on the bones of the clip's mask, fading in and out over `fadeSeconds`; a clip
//     starts from its beginning each time it fades in. Later layers lie over earlier ones.
//
// Each frame, at its place, the animator poses the rig and moves the objects kept on its bones
// (BoneAttachment). Components then set the look-at in their IK pass; in the late update the
// animator turns the chest and head towards it and hands the pose to the skinned pieces of its
// object tree (SkinnedMesh), which the renderer bends with it. The look-at holds for one frame:
// set it in every IK pass it should last.
//
// Root motion: the body would move along its forward direction at the blend parameter's value in
// units per second (no motion while a whole-body layer such as sitting holds it); the animator
// offers that as deltaPosition / rootPosition and never moves the object itself.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/rig.hpp"
#include "platform/scene/component.hpp"

namespace st {

class SkinnedMesh;
class BoneAttachment;

class Animator final : public Component {
    ST_COMPONENT(Animator)
public:
    std::string controller;  // the rig ("humanoid"); none or unknown: parameters only
    std::string blendParameter;
    std::vector<std::string> blendClips;
    std::vector<float> blendThresholds;
    std::vector<std::string> layerParameters;
    std::vector<std::string> layerClips;
    float fadeSeconds = 0.2f;

    void visit(FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;

    /// The values as the last animation pass sampled them.
    float sampled_float(const std::string& name) const;
    bool sampled_bool(const std::string& name) const;
    /// Called by the engine's animation pass: samples the parameters and poses the rig.
    void sample();

    // The look-at, for the IK pass. `weight` scales all; `bodyWeight` is how much the chest turns
    // and `headWeight` how much the head turns on top of it (the rig has no eyes to turn, so
    // `eyesWeight` adds nothing); `clampWeight` limits the turn: 0 none, 0.5 half round (90
    // degrees either way), 1 no turn at all.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(const glm::vec3& world_position);

    // Root motion of this frame.
    glm::vec3 deltaPosition() const { return delta_position_; }
    glm::vec3 rootPosition() const;

    // The pose, for tests and tools.
    const Rig* rig() const { return rig_; }
    /// The bone's index in the rig, or -1.
    int bone(std::string_view name) const;
    /// The bone's turn against its parent, and its joint's place in the character's space.
    glm::quat bone_local_rotation(int bone) const;
    glm::vec3 bone_position(int bone) const;
    glm::quat bone_rotation(int bone) const;  // in the character's space
    /// How much a clip counts in the pose now (its blend or layer weight), 0 when it is not played.
    float clip_weight(std::string_view clip) const;
    const SkinPalette* palette() const { return palette_.get(); }

private:
    struct Parameter {
        std::string name;
        float value = 0;     // bools are 0 or 1
        float sampled = 0;
        bool is_bool = false;
        bool ever_set = false;  // the first value given is traced, whatever it is
    };
    struct Layer {
        int parameter = -1;
        const Clip* clip = nullptr;
        float weight = 0.0f;
        float phase = 0.0f;
    };
    struct LookAt {
        float weight = 0, body = 0, head = 0, clamp = 0.5f;
        glm::vec3 position{0.0f};
    };

    Parameter* find(const std::string& name);
    const Parameter* find(const std::string& name) const;
    int parameter_index(const std::string& name, bool is_bool);
    void set(const std::string& name, float value, bool is_bool);
    void bind_rig();
    void bind_pieces(SceneObject& o, bool is_root);
    void pose_rig(float dt);
    void apply_look_at();
    void turn_in_character_space(int bone, const glm::quat& turn);
    void move_attachments();
    void write_palette();

    std::vector<Parameter> parameters_;  // few per animator: a short list beats a map

    const Rig* rig_ = nullptr;
    int blend_parameter_ = -1;
    std::vector<std::pair<const Clip*, float>> blend_;  // clip, threshold
    std::vector<float> blend_weights_;
    float blend_phase_ = 0.0f;
    std::vector<Layer> layers_;
    Pose pose_, scratch_;
    ModelPose model_;
    LookAt look_at_;
    glm::vec3 delta_position_{0.0f};
    std::shared_ptr<SkinPalette> palette_;
    std::vector<ComponentRef<BoneAttachment>> attachments_;
};

}  // namespace st
