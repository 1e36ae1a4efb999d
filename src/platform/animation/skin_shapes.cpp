/*
 * Generates the vertices and triangles of lathes and boxes and appends them to a mesh, leaving
 * what it already holds in place. The profile functions produce point lists for a Lathe, coarser
 * thins such a lathe, and add_lathe sweeps it into a grid of rows and columns. Both builders send
 * their vertices through bound_vertex for bone weights and their triangles through add_facing,
 * which settles the winding from the normals, so the normals have to be right before any triangle
 * is added.
 */
#include "platform/animation/skin_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace st {

SkinUv SkinUv::part(float left, float top, float right, float bottom) const {
    const float w = rect.z - rect.x, h = rect.w - rect.y;
    // For rect (0.5, 0, 1, 0.5), part(0.5, 0, 1, 1) is its right half, (0.75, 0, 1, 0.5).
    return {{rect.x + w * left, rect.y + h * top, rect.x + w * right, rect.y + h * bottom}};
}

SkinUv SkinUv::inset(float texels, float size) const {
    const float d = texels / size;
    // A rectangle too small to lose `d` on both sides would collapse or turn inside out, so it
    // stays as it is; this covers the single point of a plain colour.
    if (rect.z - rect.x <= 2 * d || rect.w - rect.y <= 2 * d) return *this;
    return {{rect.x + d, rect.y + d, rect.z - d, rect.w - d}};
}

namespace {

SkinnedVertex bound_vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const BoneBinding& b, float t) {
    SkinnedVertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    float w = 0.0f;
    if (b.blend_bone >= 0) {
        const float span = b.blend_to - b.blend_from;
        // Without a span there is nothing to divide by, so the weight becomes a hard step at
        // blend_from.
        w = span > 0.0f ? std::clamp((t - b.blend_from) / span, 0.0f, 1.0f) : (t >= b.blend_from ? 1.0f : 0.0f);
        // Eases the blend so that it starts and ends with no sudden change of slope: 0.25 becomes
        // about 0.156, and 0.5 stays 0.5.
        w = w * w * (3.0f - 2.0f * w);
    }
    // Bone indices are narrowed to eight bits, so they must lie in 0..255.
    v.bones[0] = static_cast<uint8_t>(b.bone);
    v.weights[0] = 1.0f - w;
    // An unblended vertex repeats its own bone with weight 0, which keeps the second index valid;
    // the two weights sum to 1 either way.
    v.bones[1] = static_cast<uint8_t>(b.blend_bone >= 0 ? b.blend_bone : b.bone);
    v.weights[1] = w;
    return v;
}

/// Adds a triangle wound so that its face points the way its vertices' normals do; slivers with
/// no area (at a pole) are left out.
void add_facing(SkinnedMeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const SkinnedVertex &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product is twice the triangle's area long, and this compares its square, so the
    // limit is an area of about 5e-8.
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh.add_triangle(a, b, c);
}

}  // namespace

std::vector<glm::vec2> sphere_profile(float radius, int rings) {
    std::vector<glm::vec2> p;
    for (int i = 0; i <= rings; ++i) {
        // The angle goes from pole to pole, so `rings` must be at least 1. With radius 1 and 2
        // rings the points are about (-1, 0), (0, 1) and (1, 0).
        const float a = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({-radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

std::vector<glm::vec2> rod_profile(float length, float r0, float r1) {
    std::vector<glm::vec2> p;
    // A dome of three steps at each end, the straight part between.
    for (int i = 0; i <= 3; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / 3.0f;
        p.push_back({-r0 * std::cos(a), r0 * std::sin(a)});
    }
    // This dome begins at (length, r1) and the first ended at (0, r0), so the edge joining them is
    // the straight part. The domes reach past the rod's length, from -r0 to length + r1.
    for (int i = 0; i <= 3; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / 3.0f;
        p.push_back({length + r1 * std::sin(a), r1 * std::cos(a)});
    }
    return p;
}

Lathe coarser(const Lathe& lathe) {
    Lathe l = lathe;
    // Rounds up before the floor of 4 applies: 10 sides become 5, and 5 become 3 and then 4.
    l.sides = std::max(4, (lathe.sides + 1) / 2);
    if (lathe.profile.size() > 3) {
        l.profile.clear();
        // Stops short of the last point, which is added once afterwards whatever the count: the 8
        // points of a rod keep 0, 2, 4, 6 and 7.
        for (size_t i = 0; i + 1 < lathe.profile.size(); i += 2) l.profile.push_back(lathe.profile[i]);
        l.profile.push_back(lathe.profile.back());
    }
    return l;
}

void add_lathe(SkinnedMeshData& mesh, const Lathe& l) {
    const size_t n = l.profile.size();
    if (n < 2 || l.sides < 3) return;
    // Arc length along the profile: v follows it, and so does the bone blend.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(l.profile[i], l.profile[i - 1]);
    // Keeps the division for `t` defined when all the profile's points coincide.
    const float total = std::max(along.back(), 1e-6f);
    const float from = glm::radians(l.from_deg), to = glm::radians(l.to_deg);
    // One column more than sides: on a whole turn the first and last columns share their places
    // but carry different u, so the texture does not run backwards across the seam.
    const int columns = l.sides + 1;

    for (int face = 0; face < (l.two_sided ? 2 : 1); ++face) {
        const float flip = face == 0 ? 1.0f : -1.0f;
        // Each face gets its own vertices because the back needs opposite normals; indices count
        // from here.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (size_t i = 0; i < n; ++i) {
            // The profile's normal in (along the axis, out from it), from its neighbours.
            const glm::vec2 before = l.profile[i > 0 ? i - 1 : i], after = l.profile[i + 1 < n ? i + 1 : i];
            const glm::vec2 tangent = after - before;
            // The tangent turned by a quarter: along a rod's straight part (1, 0) gives (0, 1),
            // straight out from the axis. The fallback covers neighbours that coincide, where
            // there is no direction to normalise.
            glm::vec2 normal2(-tangent.y, tangent.x);
            normal2 = glm::length(normal2) > 1e-8f ? glm::normalize(normal2) : glm::vec2(0, 1);
            const float t = along[i] / total;
            for (int j = 0; j < columns; ++j) {
                const float f = static_cast<float>(j) / static_cast<float>(l.sides);
                const float a = from + (to - from) * f;
                const float s = std::sin(a), c = std::cos(a);
                const glm::vec3 out = s * l.side_scale * l.side + c * l.front_scale * l.front;
                // Positions multiply by the scales, but the normals of an oval divide by them, or
                // they would lean the wrong way on a flattened shape. Both scales must therefore
                // be non-zero.
                const glm::vec3 out_normal = glm::normalize(s / l.side_scale * l.side + c / l.front_scale * l.front);
                glm::vec3 p = l.origin + l.axis * l.profile[i].x + out * l.profile[i].y;
                glm::vec3 normal = glm::normalize(l.axis * normal2.x + out_normal * normal2.y) * flip;
                if (face == 1) p += normal * 0.006f;  // the back of a sheet, a hair behind its front
                const glm::vec2 uv(l.uv.rect.x + (l.uv.rect.z - l.uv.rect.x) * f, l.uv.rect.y + (l.uv.rect.w - l.uv.rect.y) * t);
                mesh.add(bound_vertex(p, normal, uv, l.binding, t));
            }
        }
        for (size_t i = 0; i + 1 < n; ++i)
            for (int j = 0; j < l.sides; ++j) {
                const uint32_t a = base + static_cast<uint32_t>(i * columns + j);
                const uint32_t b = a + 1, d = a + static_cast<uint32_t>(columns), c = d + 1;
                // Splits the cell along a-c. Where the row starts at a pole, a and b coincide, so
                // this triangle drops out and the next one still closes the surface.
                add_facing(mesh, a, b, c);
                add_facing(mesh, a, c, d);
            }
    }
}

void add_box(SkinnedMeshData& mesh, const glm::vec3& center, const glm::vec3& half, const glm::quat& turn,
             const SkinUv& uv, int bone) {
    const BoneBinding binding{bone};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // Takes the other two axes in cyclic order: for axis 1, u runs along 2 and v along 0.
            const int u_axis = (axis + 1) % 3, v_axis = (axis + 2) % 3;
            // The six faces share no vertices, since each corner needs a different normal per face
            // to keep the edges sharp.
            const auto base = static_cast<uint32_t>(mesh.vertices.size());
            for (int k = 0; k < 4; ++k) {
                // Walks round the face as (-,-), (+,-), (+,+), (-,+), so that 0-1-2 and 0-2-3
                // cover it without overlap.
                const float du = (k == 1 || k == 2) ? 1.0f : -1.0f, dv = k >= 2 ? 1.0f : -1.0f;
                glm::vec3 local = n * half;
                local[u_axis] = du * half[u_axis];
                local[v_axis] = dv * half[v_axis];
                const glm::vec2 tex(du < 0 ? uv.rect.x : uv.rect.z, dv < 0 ? uv.rect.y : uv.rect.w);
                mesh.add(bound_vertex(center + turn * local, turn * n, tex, binding, 0.0f));
            }
            add_facing(mesh, base, base + 1, base + 2);
            add_facing(mesh, base, base + 2, base + 3);
        }
}

}  // namespace st
