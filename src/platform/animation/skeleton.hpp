// Bones and poses. A skeleton is a tree of bones, parents before children; a pose gives each
// bone a turn and a shift relative to its rest place under its parent. Every bone's rest turn is
// none, so a rig at rest stands with its bones' axes along the character's.
//
// Space: the character's own, Y up, +Z forward, +X right (the engine's). A positive pitch (about
// X) tips a bone that points up forwards and swings one that hangs down backwards; a positive yaw
// (about Y) turns right; a positive roll (about Z) tips a bone that points up to the left and
// lifts one that hangs down on the right side outwards.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace st {

struct Bone {
    std::string name;
    int parent = -1;             // -1 for the root
    glm::vec3 rest_offset{0.0f};  // from the parent's joint, at rest
    glm::vec3 rest_position{0.0f};  // in the character's space, at rest
};

class Skeleton {
public:
    /// Adds a bone whose joint stands at `rest_position` (character space); returns its index.
    int add(std::string name, int parent, const glm::vec3& rest_position);
    int find(std::string_view name) const;  // -1 when there is none
    int size() const { return static_cast<int>(bones_.size()); }
    const Bone& bone(int i) const { return bones_[static_cast<size_t>(i)]; }
    /// Whether `bone` is `ancestor` or lies below it.
    bool descends_from(int bone, int ancestor) const;

private:
    std::vector<Bone> bones_;
};

struct BonePose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 shift{0.0f};  // added to the rest offset
};

/// A turn from degrees about the parent's axes: yaw × pitch × roll, so a bone is rolled first,
/// then pitched, then yawed.
glm::quat bone_turn(float pitch_deg, float yaw_deg = 0.0f, float roll_deg = 0.0f);

/// Per bone, local to its parent.
struct Pose {
    std::vector<BonePose> bones;

    void reset(int bone_count);  // every bone at rest
    /// Moves this pose towards `other` by `weight` (0..1), bone by bone; `mask`, when given, scales
    /// the weight per bone.
    void blend_towards(const Pose& other, float weight, const std::vector<float>* mask = nullptr);
    /// Adds `weight` × `other`'s turns and shifts on top of this pose.
    void add_scaled(const Pose& other, float weight);
};

/// A pose's bones in the character's space: where each joint stands and how it is turned.
struct ModelPose {
    std::vector<glm::quat> rotation;
    std::vector<glm::vec3> position;

    void compute(const Skeleton& skeleton, const Pose& pose);
    /// Recomputes bone `first` and every bone after it (its children among them) after the pose
    /// of `first` changed.
    void recompute_from(const Skeleton& skeleton, const Pose& pose, int first);
    /// The bone's matrix from the rest pose to this pose (what a skinned vertex bound to it takes).
    glm::mat4 skin_matrix(const Skeleton& skeleton, int bone) const;
};

}  // namespace st
