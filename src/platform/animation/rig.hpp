// A rig: a skeleton, the skinned mesh it bends, and the clips that pose it. Clips are made in code:
// each is a function from its phase (0..1 round one cycle) to a pose, and a mask of the bones it
// moves, so a clip that moves only the arms can play over one that walks.
//
// Rigs are found by name (an Animator's `controller`); they are built once, on first use, and
// shared by every character that uses them.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/skeleton.hpp"
#include "platform/render/skinned_mesh.hpp"

namespace st {

struct Clip {
    std::string name;
    float cycles_per_second = 1.0f;  // how fast its phase goes round
    /// Writes the clip's pose at `phase` (0..1) into `out`, which comes in at rest; bones outside
    /// the clip's mask are left at rest.
    void (*pose)(float phase, Pose& out) = nullptr;
    std::vector<float> mask;  // per bone, how much of it the clip drives (0..1)
    /// Whether it moves the whole body, legs and hips too (sitting, dancing): it then holds the
    /// character in place, so the body carries no walking motion while it plays.
    bool whole_body = false;
};

struct Rig {
    std::string name;
    Skeleton skeleton;
    std::shared_ptr<const SkinnedMeshData> mesh;
    std::vector<Clip> clips;
    int head_bone = -1;   // turned by the look-at, with the chest
    int chest_bone = -1;
    glm::vec3 eye_offset{0.0f};  // from the head's joint to where it looks from, at rest

    const Clip* find_clip(std::string_view clip_name) const;
};

/// The rig of that name, or nullptr. "humanoid" is a person (humanoid_rig.hpp).
const Rig* find_rig(std::string_view name);

}  // namespace st
