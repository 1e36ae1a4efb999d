#include "platform/render/view_math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace st {

glm::mat4 view_matrix(const glm::vec3& eye, const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    return glm::lookAtLH(eye, eye + forward, up);
}

glm::mat4 projection_matrix(float fov_degrees, float aspect, float near_clip, float far_clip) {
    const float fov = glm::radians(std::clamp(fov_degrees, 1.0f, 179.0f));
    const float n = std::max(near_clip, 1e-3f);
    const float f = std::max(far_clip, n * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-3f), n, f);
}

int sky_lowest_row(const glm::mat4& projection, const glm::quat& rotation, const glm::vec3& to_sun, int height) {
    // With the sun 40 degrees or more above the horizon, its disc and glow (powers of the cosine
    // to it, 600 and 16) add less than a step of 8-bit colour anywhere below it.
    constexpr float sun_high_enough = 0.643f;  // sin 40
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec2 flat(forward.x, forward.z);
    if (height <= 0 || to_sun.y < sun_high_enough || up.y <= 0.0f || std::abs(right.y) > 1e-3f || glm::length(flat) < 1e-3f)
        return 0;
    // The horizon straight ahead, as the camera turned (not moved) sees it.
    const glm::vec3 ahead = glm::vec3(flat.x, 0.0f, flat.y) / glm::length(flat);
    const glm::vec4 clip = projection * view_matrix(glm::vec3(0.0f), rotation) * glm::vec4(ahead, 0.0f);
    if (clip.w <= 0.0f) return 0;
    const float row = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
    constexpr float margin_rows = 2.0f;  // rounding in the rasteriser's own sky direction
    return static_cast<int>(std::clamp(std::floor(row - margin_rows), 0.0f, static_cast<float>(height)));
}

Frustum Frustum::from(const glm::mat4& m) {
    // Rows of the matrix combine into the planes (Gribb and Hartmann).
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
    for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
}

bool Frustum::intersects(const glm::vec3& c, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool TinyCull::too_small(const glm::vec3& center, float radius) const {
    if (min_pixels <= 0.0f) return false;
    const float distance = glm::distance(center, eye);
    return distance > radius && 2.0f * radius * pixels_per_metre_at_1m < min_pixels * distance;
}

int TinyCull::coarseness(const glm::vec3& center, float radius) const {
    if (coarse_below_pixels <= 0.0f) return 0;
    const float distance = glm::distance(center, eye);
    if (distance <= radius) return 0;
    const float across_times_distance = 2.0f * radius * pixels_per_metre_at_1m;
    if (across_times_distance >= coarse_below_pixels * distance) return 0;
    return across_times_distance >= coarse_below_pixels / 3.0f * distance ? 1 : 2;
}

bool ShadowView::may_cast(const glm::vec3& center, float radius) const {
    if (!volume.intersects(center, radius)) return false;
    // The path of the sphere's centre away from the sun, cut to where it is within `radius` of
    // the inside of every plane of the view: nothing left, no shadow of it can be seen.
    float from = 0.0f, to = caster_reach;
    for (const glm::vec4& p : receivers.planes) {
        const glm::vec3 n(p);
        const float inside = glm::dot(n, center) + p.w + radius;  // >= 0: within reach of this plane's inside
        const float slope = glm::dot(n, light_direction);
        if (std::abs(slope) < 1e-6f) {
            if (inside < 0.0f) return false;
            continue;
        }
        const float t = -inside / slope;
        if (slope > 0.0f) from = std::max(from, t);
        else to = std::min(to, t);
        if (from > to) return false;
    }
    return true;
}

ShadowView fit_shadow_view(const glm::vec3& eye, const glm::quat& rotation, float fov_degrees, float aspect,
                           float near_clip, float shadow_distance, const glm::vec3& light_direction,
                           int map_size_px, float caster_reach) {
    // The slice's corners, from the inverse of its own projection.
    const float far_clip = std::max(shadow_distance, near_clip + 0.1f);
    const glm::mat4 slice = projection_matrix(fov_degrees, aspect, near_clip, far_clip) * view_matrix(eye, rotation);
    const glm::mat4 to_world = glm::inverse(slice);
    glm::vec3 corners[8];
    glm::vec3 center(0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
        const glm::vec4 w = to_world * ndc;
        corners[i] = glm::vec3(w) / w.w;
        center += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
    radius = std::ceil(radius * 2.0f) / 2.0f;  // in half metres: the same for every camera turn

    const glm::vec3 dir = glm::normalize(light_direction);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 light_turn = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    const float texel = 2.0f * radius / static_cast<float>(std::max(map_size_px, 1));
    glm::vec3 in_light = glm::vec3(light_turn * glm::vec4(center, 1.0f));
    in_light.x = std::floor(in_light.x / texel) * texel;
    in_light.y = std::floor(in_light.y / texel) * texel;
    const glm::vec3 snapped = glm::vec3(glm::inverse(light_turn) * glm::vec4(in_light, 1.0f));

    const glm::vec3 light_eye = snapped - dir * (radius + caster_reach);
    const glm::mat4 view = glm::lookAtLH(light_eye, snapped, up);
    const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + caster_reach);
    ShadowView out;
    out.view_projection = projection * view;
    out.volume = Frustum::from(out.view_projection);
    out.receivers = Frustum::from(slice);
    out.light_direction = dir;
    out.caster_reach = caster_reach;
    out.texel_world = texel;
    return out;
}

}  // namespace st
