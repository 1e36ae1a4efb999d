// The maths between the game's left-handed world (Y up, +Z forward, +X right) and GL's clip
// space: camera matrices, frustum tests and the fit of the sun's shadow map around a view.
// Nothing here touches GL, so it is tested on its own.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace st {

/// World to view: the eye at `eye` looking along rotation's forward (+Z), its up along rotation's up.
glm::mat4 view_matrix(const glm::vec3& eye, const glm::quat& rotation);
/// View to clip, for a vertical field of view in degrees; depth -1..1 as GL ES wants it.
glm::mat4 projection_matrix(float fov_degrees, float aspect, float near_clip, float far_clip);

/// The lowest row of a view `height` rows tall (counted from the bottom, as GL does) that shows
/// sky above the horizon. Below the horizon a level, upright camera sees only the horizon's
/// colour, which the frame is cleared to, so the sky need not be drawn there. 0 (the whole view)
/// when the camera is rolled, upside down or looking straight down, or the sun is low enough for
/// its glow to reach below the horizon; `height` when the horizon lies above the view.
int sky_lowest_row(const glm::mat4& projection, const glm::quat& rotation, const glm::vec3& to_sun, int height);

/// The six planes of a view's volume (normals pointing inwards).
struct Frustum {
    glm::vec4 planes[6];
    static Frustum from(const glm::mat4& view_projection);
    /// False only when the sphere lies wholly outside.
    bool intersects(const glm::vec3& center, float radius) const;
};

/// How big a mesh looks from the eye, by its bounding sphere: too small on screen to be worth its
/// triangles when it spans fewer than `min_pixels` pixels across (a walker 300 m away, a lamp
/// post's cap); drawn in a coarse form below `coarse_below_pixels`, and in a coarser one below a
/// third of that.
struct TinyCull {
    glm::vec3 eye{0.0f};
    float pixels_per_metre_at_1m = 0.0f;  // (target height / 2) / tan(vertical fov / 2)
    float min_pixels = 0.0f;              // 0: nothing is too small
    float coarse_below_pixels = 0.0f;     // 0: nothing is drawn coarse
    bool too_small(const glm::vec3& center, float radius) const;
    /// 0 for the full form, 1 coarse, 2 coarser.
    int coarseness(const glm::vec3& center, float radius) const;
};

/// The sun's view for its shadow map, fitted around the part of a camera's view that gets shadows.
struct ShadowView {
    glm::mat4 view_projection{1.0f};
    Frustum volume;              // what can cast into the map
    Frustum receivers;           // the camera's view out to the shadow distance: what gets shadows
    glm::vec3 light_direction{0.0f, -1.0f, 0.0f};  // unit, from the sun
    float caster_reach = 0.0f;   // how far along it a shadow is followed
    float texel_world = 0.0f;    // the width of one shadow texel in metres

    /// Whether a mesh of this bounding sphere may throw a shadow onto what the camera sees: it is
    /// in the map, and its sphere swept away from the sun by the reach comes into the view. A
    /// tree behind the camera, or beside the view with its shadow falling away from it or under
    /// it, is left out of the map.
    bool may_cast(const glm::vec3& center, float radius) const;
};

/// Fits the shadow map around the camera's view from `near_clip` to `shadow_distance`: a sphere
/// around that slice, seen along `light_direction`, extended towards the sun by `caster_reach`
/// metres for casters outside the view. The fit moves in whole texels so shadows do not shimmer
/// as the camera moves.
ShadowView fit_shadow_view(const glm::vec3& eye, const glm::quat& rotation, float fov_degrees, float aspect,
                           float near_clip, float shadow_distance, const glm::vec3& light_direction,
                           int map_size_px, float caster_reach = 80.0f);

}  // namespace st
