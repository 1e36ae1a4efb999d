/*
 * Builds the bone tree, mixes poses and turns them into joint places in the character's space.
 * Mixing happens first, bone by bone in parent-relative terms; compute then walks the skeleton
 * once and stores a turn and position per bone, which skin_matrix reads. Skeleton, Pose and
 * ModelPose share one bone index, so a pose needs an entry for every bone of the skeleton before
 * it is computed.
 */
#include "platform/animation/skeleton.hpp"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace st {

int Skeleton::add(std::string name, int parent, const glm::vec3& rest_position) {
    Bone b;
    b.name = std::move(name);
    b.parent = parent;
    b.rest_position = rest_position;
    // Rest turns are none, so the offset is a plain difference: a parent at height 1 and a bone at
    // 1.5 give 0.5. A parent index must name a bone already added, which also keeps parents ahead
    // of their children.
    b.rest_offset = parent >= 0 ? rest_position - bone(parent).rest_position : rest_position;
    bones_.push_back(std::move(b));
    return size() - 1;
}

int Skeleton::find(std::string_view name) const {
    for (int i = 0; i < size(); ++i)
        if (bones_[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

bool Skeleton::descends_from(int b, int ancestor) const {
    // Climbs from the bone itself to the root, whose parent of -1 ends the loop.
    for (; b >= 0; b = bone(b).parent)
        if (b == ancestor) return true;
    return false;
}

glm::quat bone_turn(float pitch_deg, float yaw_deg, float roll_deg) {
    return glm::angleAxis(glm::radians(yaw_deg), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitch_deg), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(roll_deg), glm::vec3(0, 0, 1));
}

void Pose::reset(int bone_count) { bones.assign(static_cast<size_t>(bone_count), BonePose{}); }

namespace {

/// The shorter way between two turns, normalised: cheap and steady for the small steps of a blend.
glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same turn; a negative dot product means the blend
    // would go the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

}  // namespace

void Pose::blend_towards(const Pose& other, float weight, const std::vector<float>* mask) {
    if (weight <= 0.0f) return;
    for (size_t i = 0; i < bones.size() && i < other.bones.size(); ++i) {
        // The mask needs an entry for every bone visited: weight 0.5 with a mask of 0.4 blends by
        // 0.2.
        const float w = mask ? weight * (*mask)[i] : weight;
        if (w <= 0.0f) continue;
        // A full weight copies the bone exactly, and a larger one cannot overshoot.
        if (w >= 1.0f) {
            bones[i] = other.bones[i];
            continue;
        }
        bones[i].rotation = nlerp(bones[i].rotation, other.bones[i].rotation, w);
        bones[i].shift += (other.bones[i].shift - bones[i].shift) * w;
    }
}

void Pose::add_scaled(const Pose& other, float weight) {
    if (weight <= 0.0f) return;
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < bones.size() && i < other.bones.size(); ++i) {
        // The scaled turn is multiplied on the right, so it acts before the bone's present turn,
        // about the bone's own axes.
        bones[i].rotation = glm::normalize(bones[i].rotation * nlerp(none, other.bones[i].rotation, weight));
        bones[i].shift += other.bones[i].shift * weight;
    }
}

void ModelPose::compute(const Skeleton& skeleton, const Pose& pose) {
    const auto n = static_cast<size_t>(skeleton.size());
    rotation.resize(n);
    position.resize(n);
    recompute_from(skeleton, pose, 0);
}

// Bones before `first` are read but not rewritten, so compute must have filled the arrays for this
// skeleton already.
void ModelPose::recompute_from(const Skeleton& skeleton, const Pose& pose, int first) {
    // Parents come before their children, so one pass in order sees every parent done.
    for (int i = first; i < skeleton.size(); ++i) {
        const Bone& b = skeleton.bone(i);
        const BonePose& p = pose.bones[static_cast<size_t>(i)];
        const auto k = static_cast<size_t>(i);
        if (b.parent < 0) {
            rotation[k] = p.rotation;
            position[k] = b.rest_offset + p.shift;
        } else {
            const auto parent = static_cast<size_t>(b.parent);
            rotation[k] = rotation[parent] * p.rotation;
            // Only the parent's turn swings the offset; a bone's own turn moves its children, not
            // its own joint.
            position[k] = position[parent] + rotation[parent] * (b.rest_offset + p.shift);
        }
    }
}

glm::mat4 ModelPose::skin_matrix(const Skeleton& skeleton, int bone) const {
    const auto k = static_cast<size_t>(bone);
    glm::mat4 m = glm::mat4_cast(rotation[k]);
    m[3] = glm::vec4(position[k], 1.0f);
    // The shift acts on a vertex first: with the joint at rest height 1, a vertex at 1.2 becomes
    // 0.2 above the joint, is then turned, and is last carried to the posed joint.
    return glm::translate(m, -skeleton.bone(bone).rest_position);
}

}  // namespace st
