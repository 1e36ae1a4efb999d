// Shapes for skinned meshes, built in code: surfaces of revolution (a profile turned about an
// axis: limbs, heads, hats, bands) and boxes, each bound to one bone or blended between two along
// its length, and mapped onto a rectangle of the skin texture.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/skinned_mesh.hpp"

namespace st {

/// Which bones a shape follows: `bone` alone, or blending into `blend_bone` from `blend_from` to
/// `blend_to` (fractions of the shape's length from its first end).
struct BoneBinding {
    int bone = 0;
    int blend_bone = -1;
    float blend_from = 0.0f, blend_to = 1.0f;
};

/// A rectangle of the texture (left, top, right, bottom), or one point of it for a plain colour.
struct SkinUv {
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// A sub-rectangle of `rect` given in its own fractions.
    SkinUv part(float left, float top, float right, float bottom) const;
    static SkinUv point(glm::vec2 uv) { return {{uv.x, uv.y, uv.x, uv.y}}; }
    /// Moves the edges in by `texels` of a picture `size` texels wide, so filtering never reaches
    /// the next region.
    SkinUv inset(float texels, float size = 512.0f) const;
};

/// A profile of (distance along the axis, radius) turned about the axis. The angle runs from
/// `from_deg` to `to_deg` about the axis, 0 towards `front` and +90 towards `side`; the texture's
/// u follows the angle (so the front is in the middle for a whole turn) and v the profile. The
/// side is the character's left, so that a picture on the front reads left to right to someone
/// facing the character.
struct Lathe {
    glm::vec3 origin{0.0f};
    glm::vec3 axis{0.0f, -1.0f, 0.0f};
    glm::vec3 front{0.0f, 0.0f, 1.0f};
    glm::vec3 side{-1.0f, 0.0f, 0.0f};
    std::vector<glm::vec2> profile;
    float side_scale = 1.0f, front_scale = 1.0f;  // an oval cross-section
    int sides = 10;
    float from_deg = -180.0f, to_deg = 180.0f;
    bool two_sided = false;  // an open sheet: drawn from both sides
    SkinUv uv;
    BoneBinding binding;
};
void add_lathe(SkinnedMeshData& mesh, const Lathe& lathe);
/// The same lathe in about a quarter of the triangles, for a character far away or in the sun's
/// shadow map: half the sides (4 at least) and every other point of the profile between its two
/// ends.
Lathe coarser(const Lathe& lathe);

/// A profile for a sphere (an ellipsoid with the lathe's scales) of `radius`, centred on the
/// lathe's origin, from pole to pole.
std::vector<glm::vec2> sphere_profile(float radius, int rings);
/// A rounded rod: `length` along the axis from the origin, radius `r0` at the start and `r1` at
/// the end, each end closed by a dome.
std::vector<glm::vec2> rod_profile(float length, float r0, float r1);

/// A box of half extents `half`, turned by `turn`, centred at `center`.
void add_box(SkinnedMeshData& mesh, const glm::vec3& center, const glm::vec3& half, const glm::quat& turn,
             const SkinUv& uv, int bone);

}  // namespace st
