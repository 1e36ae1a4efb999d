/*
 * Lays out the skin texture and assembles the shared humanoid rig. The joints are placed first,
 * because the meshes and the clips are both built from the finished skeleton. The mesh builder
 * takes its texture rectangles and margins from here, so the enums' order ties skeleton, texture
 * and mesh together.
 */
#include "platform/animation/humanoid_rig.hpp"

#include <array>
#include <cassert>

namespace st {

glm::vec4 skin_region(SkinRegion region) {
    // Keep in step with REGIONS in tools/make_skins.py. The wardrobe's row stands apart from the
    // body's, so that a region a skin leaves transparent does not thin the body's edges in the
    // small mipmaps (and the pieces keep well inside their regions, see skin_uv_margin).
    static constexpr std::array<glm::vec4, static_cast<size_t>(SkinRegion::Count)> regions = {{
        {0.00f, 0.00f, 0.50f, 0.25f},    // Head
        {0.50f, 0.00f, 1.00f, 0.25f},    // Torso
        {0.00f, 0.25f, 0.25f, 0.375f},   // UpperArm
        {0.25f, 0.25f, 0.50f, 0.375f},   // Forearm
        {0.50f, 0.25f, 0.625f, 0.375f},  // Hand
        {0.625f, 0.25f, 0.75f, 0.375f},  // Neck
        {0.75f, 0.25f, 1.00f, 0.375f},   // Hips
        {0.00f, 0.375f, 0.25f, 0.50f},   // UpperLeg
        {0.25f, 0.375f, 0.50f, 0.50f},   // LowerLeg
        {0.50f, 0.375f, 0.75f, 0.50f},   // Foot
        {0.00f, 0.55f, 0.25f, 0.80f},    // Headwear
        {0.25f, 0.55f, 0.50f, 0.80f},    // Eyewear
        {0.50f, 0.55f, 0.75f, 0.80f},    // Bodywear
        {0.75f, 0.55f, 1.00f, 0.80f},    // Prop
    }};
    // Rows are found by position alone: Headwear, value 10, reads the eleventh row, so enum and
    // table must change together. Count is one past the end.
    return regions[static_cast<size_t>(region)];
}

// Relies on every region from Headwear onwards being wardrobe. 16 texels of 512 are 0.03125 of the
// picture, so a wardrobe region 0.25 wide keeps 0.1875 after both insets.
float skin_uv_margin(SkinRegion region) { return region >= SkinRegion::Headwear ? 16.0f : 2.0f; }

namespace {

Skeleton make_skeleton() {
    Skeleton s;
    auto add = [&](HumanoidBone b, const char* name, HumanoidBone parent, glm::vec3 at) {
        // Count as the parent means no parent and becomes -1, which makes the bone a root.
        [[maybe_unused]] const int i = s.add(name, parent == HumanoidBone::Count ? -1 : bone_index(parent), at);
        // Bones are looked up by enum value, so each must land at its own index.
        assert(i == bone_index(b));
        (void)b;
    };
    using B = HumanoidBone;
    // In the order of the enum: parents first.
    add(B::Hips, "hips", B::Count, {0, 0.82f, 0});
    add(B::Spine, "spine", B::Hips, {0, 0.92f, 0});
    add(B::Chest, "chest", B::Spine, {0, 1.08f, 0});
    add(B::Neck, "neck", B::Chest, {0, 1.30f, 0});
    add(B::Head, "head", B::Neck, {0, 1.36f, 0});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        const char* const names[2][3] = {{"upper_arm_l", "lower_arm_l", "hand_l"}, {"upper_arm_r", "lower_arm_r", "hand_r"}};
        const B upper = side == 0 ? B::UpperArmL : B::UpperArmR;
        add(upper, names[side][0], B::Chest, {0.215f * x, 1.25f, 0});
        // Upper, lower and end bones are neighbours in the enum: UpperArmL is 5, so 6 and 7 follow
        // it.
        add(B(bone_index(upper) + 1), names[side][1], upper, {0.235f * x, 1.01f, 0});
        add(B(bone_index(upper) + 2), names[side][2], B(bone_index(upper) + 1), {0.245f * x, 0.80f, 0});
    }
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        const char* const names[2][3] = {{"upper_leg_l", "lower_leg_l", "foot_l"}, {"upper_leg_r", "lower_leg_r", "foot_r"}};
        const B upper = side == 0 ? B::UpperLegL : B::UpperLegR;
        add(upper, names[side][0], B::Hips, {0.095f * x, 0.80f, 0});
        add(B(bone_index(upper) + 1), names[side][1], upper, {0.10f * x, 0.46f, 0});
        add(B(bone_index(upper) + 2), names[side][2], B(bone_index(upper) + 1), {0.10f * x, 0.10f, 0});
    }
    return s;
}

Rig make_rig() {
    Rig rig;
    rig.name = "humanoid";
    rig.skeleton = make_skeleton();
    // Coarsest first, since each mesh is given the next coarser one before it becomes const.
    auto coarser = std::make_shared<const SkinnedMeshData>(make_humanoid_mesh(rig.skeleton, 2));
    auto coarse = std::make_shared<SkinnedMeshData>(make_humanoid_mesh(rig.skeleton, 1));
    coarse->coarse = std::move(coarser);
    auto mesh = std::make_shared<SkinnedMeshData>(make_humanoid_mesh(rig.skeleton));
    mesh->coarse = std::move(coarse);
    rig.mesh = std::move(mesh);
    rig.clips = make_humanoid_clips(rig.skeleton);
    rig.head_bone = bone_index(HumanoidBone::Head);
    rig.chest_bone = bone_index(HumanoidBone::Chest);
    // Added to the head joint's height of 1.36, this puts the eyes at 1.515, level with the
    // glasses' rims.
    rig.eye_offset = {0.0f, 0.155f, 0.1f};
    return rig;
}

}  // namespace

const Rig& humanoid_rig() {
    // Initialised once, even if threads race to the first call.
    static const Rig rig = make_rig();
    return rig;
}

}  // namespace st
