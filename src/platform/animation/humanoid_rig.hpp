// The humanoid rig: a friendly, low-poly person about 1.75 units tall with a big round head, a
// short body and rounded limbs, standing on the origin and facing +Z; seventeen bones; a body and
// a wardrobe of pieces to wear, all skinned to its bones; and its clips.
//
// The skin texture is one picture laid out in regions (below): each piece of the body takes its
// colours from its own region, the wardrobe's pieces from the regions of their kind, so one
// picture dresses the body and whatever it wears. tools/make_skins.py paints the pictures on this
// layout. Where a picture is transparent (alpha below one half) the piece is cut away: one piece
// can hold a hat and glasses, and a skin shows only the one it wants.
#pragma once
#include <glm/vec4.hpp>

#include "platform/animation/rig.hpp"

namespace st {

enum class HumanoidBone : int {
    Hips, Spine, Chest, Neck, Head,
    UpperArmL, LowerArmL, HandL,
    UpperArmR, LowerArmR, HandR,
    UpperLegL, LowerLegL, FootL,
    UpperLegR, LowerLegR, FootR,
    Count,
};
constexpr int bone_index(HumanoidBone b) { return static_cast<int>(b); }
constexpr int humanoid_bone_count = static_cast<int>(HumanoidBone::Count);

/// Regions of the skin texture, as (left, top, right, bottom) fractions of the picture, top down.
/// Round pieces wrap their region once, the front in its middle and the seam at the back; the
/// top of a region is the end of the piece nearest the head (for shoes: the heel).
enum class SkinRegion : int {
    Head,       // the head all round: hair, face, ears; the mask wears it too, the long hair its back
    Torso,      // shirt or jacket, front in the middle
    UpperArm,   // sleeves
    Forearm,
    Hand,
    Neck,
    Hips,       // trousers or shorts at the waist, belt
    UpperLeg,
    LowerLeg,   // socks or trouser ends
    Foot,       // shoes: the sole along the left and right edges
    Headwear,   // helmets, caps, hats, headbands
    Eyewear,    // glasses
    Bodywear,   // jerseys, aprons, capes
    Prop,       // things carried: a camera, a walking stick
    Count,
};
glm::vec4 skin_region(SkinRegion region);
/// How far the pieces keep inside their regions, in texels of a 512 picture: the body's 2, the
/// wardrobe's 16, so that a region left transparent stays so at a distance (in the small
/// mipmaps) and its opaque neighbours do not show through at its edges.
float skin_uv_margin(SkinRegion region);

/// The rig, built on first use.
const Rig& humanoid_rig();

// Parts of the humanoid's mesh (SkinnedMesh::parts).
//   body          the person itself (every character shows it)
//   helmet        a round helmet over the top of the head            Headwear
//   flat_cap      a flat cap with a short peak                       Headwear
//   brimmed_hat   a round hat with a wide, soft brim                 Headwear
//   campaign_hat  a tall pinched hat with a wide flat brim           Headwear
//   headband      a band round the forehead                          Headwear
//   long_hair     hair down to the shoulders, behind                 Head (its back)
//   mask          a shell over the whole head                        Head
//   glasses       round glasses                                      Eyewear
//   jersey        a loose shirt with short sleeves and a collar      Bodywear
//   apron         an apron from the chest to the knees               Bodywear
//   cape          a cape from the shoulders to the knees             Bodywear
//   camera        a camera hanging at the chest                      Prop
//   walking_stick a stick in the right hand                          Prop
/// `coarseness` 1: the same parts in about a quarter of the triangles, 2: fewer still (the rig's
/// mesh keeps them as its coarse forms).
SkinnedMeshData make_humanoid_mesh(const Skeleton& skeleton, int coarseness = 0);
std::vector<Clip> make_humanoid_clips(const Skeleton& skeleton);

}  // namespace st
