#include "platform/render/primitives.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

namespace st {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
/// How finely a round primitive is cut: around it, from pole to pole (a sphere), round the tube
/// (a torus).
struct Roundness {
    int segments, rings, tube_segments;
};
constexpr Roundness full_roundness{24, 16, 12};
// Coarser forms, for what is small on screen and for the sun's shadow map: two fifths of the
// triangles (on a sphere 100 pixels across the outlines differ by about a pixel), then a ninth
// (for a sphere a few dozen pixels across).
constexpr Roundness coarse_roundness[] = {{16, 10, 8}, {8, 6, 8}};
constexpr int disc_segments = 32;
constexpr int swept_segments = 48;  // around a whole turn of a swept surface

/// Adds a triangle, swapping two corners when needed so that its front faces `outward`.
void add_facing(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
    const glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
    m.add_triangle(a, b, c);
}

/// Adds a triangle oriented by the mean of its corners' normals (smooth surfaces).
void add_smooth(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    add_facing(m, a, b, c, m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal);
}

/// The image's horizontal and downward directions on a flat face seen from outside: upright on
/// the sides, and with +Z at the top seen from above or below.
void face_axes(const glm::vec3& normal, glm::vec3& right, glm::vec3& down) {
    const glm::vec3 up = std::abs(normal.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    right = glm::normalize(glm::cross(up, -normal));  // left-handed: the viewer looks along -normal
    down = -glm::normalize(up - normal * glm::dot(up, normal));
}

/// A flat convex polygon facing `normal`, its image fitted to the polygon's extent.
void add_flat_polygon(MeshData& m, const std::vector<glm::vec3>& corners, const glm::vec3& normal) {
    glm::vec3 right, down;
    face_axes(normal, right, down);
    float r_lo = 1e9f, r_hi = -1e9f, d_lo = 1e9f, d_hi = -1e9f;
    for (const glm::vec3& p : corners) {
        r_lo = std::min(r_lo, glm::dot(p, right));
        r_hi = std::max(r_hi, glm::dot(p, right));
        d_lo = std::min(d_lo, glm::dot(p, down));
        d_hi = std::max(d_hi, glm::dot(p, down));
    }
    const float r_span = std::max(r_hi - r_lo, 1e-6f), d_span = std::max(d_hi - d_lo, 1e-6f);
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (const glm::vec3& p : corners)
        m.add(p, normal, {(glm::dot(p, right) - r_lo) / r_span, (glm::dot(p, down) - d_lo) / d_span});
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) add_facing(m, first, first + i, first + i + 1, normal);
}

/// A flat polygon whose normal follows from its corners and the shape's centre (at the origin).
void add_flat_polygon_outward(MeshData& m, const std::vector<glm::vec3>& corners) {
    glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : corners) centre += p;
    centre /= static_cast<float>(corners.size());
    if (glm::dot(n, centre) < 0.0f) n = -n;
    add_flat_polygon(m, corners, n);
}

/// Corners of a regular N-gon of circumradius 0.5 in the XZ plane at height y, with a flat side
/// towards -Z.
std::vector<glm::vec3> ngon(int sides, float y) {
    std::vector<glm::vec3> out;
    const float start = -pi / 2.0f - pi / static_cast<float>(sides);
    for (int k = 0; k < sides; ++k) {
        const float a = start + 2.0f * pi * static_cast<float>(k) / static_cast<float>(sides);
        out.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
    }
    return out;
}

MeshData box() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        glm::vec3 right, down;
        face_axes(n, right, down);
        const glm::vec3 c = n * 0.5f;
        add_flat_polygon(m, {c - right * 0.5f - down * 0.5f, c + right * 0.5f - down * 0.5f,
                             c + right * 0.5f + down * 0.5f, c - right * 0.5f + down * 0.5f}, n);
    }
    return m;
}

MeshData sphere(const Roundness& detail) {
    const int sphere_rings = detail.rings, round_segments = detail.segments;
    MeshData m;
    for (int ring = 0; ring <= sphere_rings; ++ring) {
        const float v = static_cast<float>(ring) / sphere_rings;
        const float polar = v * pi;  // 0 at the top
        for (int seg = 0; seg <= round_segments; ++seg) {
            const float u = static_cast<float>(seg) / round_segments;
            const float a = u * 2.0f * pi;
            const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            m.add(n * 0.5f, n, {u, v});
        }
    }
    const int row = round_segments + 1;
    for (int ring = 0; ring < sphere_rings; ++ring)
        for (int seg = 0; seg < round_segments; ++seg) {
            const auto a = static_cast<uint32_t>(ring * row + seg), b = a + 1, c = a + row, d = c + 1;
            if (ring > 0) add_smooth(m, a, b, d);
            if (ring < sphere_rings - 1) add_smooth(m, a, d, c);
        }
    return m;
}

/// A round side from radius r_bottom at y = -0.5 to r_top at y = +0.5, smooth.
void add_round_side(MeshData& m, float r_bottom, float r_top, int round_segments) {
    const float slope = r_bottom - r_top;  // outward tilt of the normal for a unit height
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int seg = 0; seg <= round_segments; ++seg) {
        const float u = static_cast<float>(seg) / round_segments;
        // The tip of a cone takes the direction of the middle of its segment, for even shading.
        const float a = u * 2.0f * pi;
        const float a_top = r_top > 0.0f ? a : (u + 0.5f / round_segments) * 2.0f * pi;
        const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        const glm::vec3 n_top = glm::normalize(glm::vec3(std::cos(a_top), slope, std::sin(a_top)));
        m.add({r_bottom * std::cos(a), -0.5f, r_bottom * std::sin(a)}, n, {u, 1.0f});
        m.add({r_top * std::cos(a_top), 0.5f, r_top * std::sin(a_top)}, n_top, {u, 0.0f});
    }
    for (int seg = 0; seg < round_segments; ++seg) {
        const uint32_t b0 = first + 2 * seg, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        add_smooth(m, b0, b1, t0);
        if (r_top > 0.0f) add_smooth(m, t0, b1, t1);
    }
}

/// A flat round cap of radius r at height y.
void add_round_cap(MeshData& m, float r, float y, const glm::vec3& normal, int segments) {
    std::vector<glm::vec3> corners;
    for (int seg = 0; seg < segments; ++seg) {
        const float a = 2.0f * pi * static_cast<float>(seg) / static_cast<float>(segments);
        corners.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    add_flat_polygon(m, corners, normal);
}

MeshData cylinder(const Roundness& detail) {
    MeshData m;
    add_round_side(m, 0.5f, 0.5f, detail.segments);
    add_round_cap(m, 0.5f, 0.5f, {0, 1, 0}, detail.segments);
    add_round_cap(m, 0.5f, -0.5f, {0, -1, 0}, detail.segments);
    return m;
}

MeshData cone(const Roundness& detail) {
    MeshData m;
    add_round_side(m, 0.5f, 0.0f, detail.segments);
    add_round_cap(m, 0.5f, -0.5f, {0, -1, 0}, detail.segments);
    return m;
}

MeshData torus(const Roundness& detail) {
    const int round_segments = detail.segments, torus_tube_segments = detail.tube_segments;
    MeshData m;
    const float ring_radius = 0.35f, tube_radius = 0.15f;
    for (int seg = 0; seg <= round_segments; ++seg) {
        const float u = static_cast<float>(seg) / round_segments;
        const float a = u * 2.0f * pi;
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        for (int t = 0; t <= torus_tube_segments; ++t) {
            const float v = static_cast<float>(t) / torus_tube_segments;
            const float b = v * 2.0f * pi;
            const glm::vec3 n = out * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            m.add(out * ring_radius + n * tube_radius, n, {u, v});
        }
    }
    const int row = torus_tube_segments + 1;
    for (int seg = 0; seg < round_segments; ++seg)
        for (int t = 0; t < torus_tube_segments; ++t) {
            const auto a = static_cast<uint32_t>(seg * row + t), b = a + 1, c = a + row, d = c + 1;
            add_smooth(m, a, b, d);
            add_smooth(m, a, d, c);
        }
    return m;
}

MeshData plane() {
    MeshData m;
    add_flat_polygon(m, {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}}, {0, 1, 0});
    return m;
}

MeshData pyramid_on(const std::vector<glm::vec3>& base) {
    MeshData m;
    const glm::vec3 tip(0.0f, 0.5f, 0.0f);
    for (size_t i = 0; i < base.size(); ++i) add_flat_polygon_outward(m, {base[i], base[(i + 1) % base.size()], tip});
    add_flat_polygon(m, base, {0, -1, 0});
    return m;
}

MeshData prism_on(const std::vector<glm::vec3>& bottom, const glm::vec3& extrude) {
    MeshData m;
    std::vector<glm::vec3> top;
    for (const glm::vec3& p : bottom) top.push_back(p + extrude);
    for (size_t i = 0; i < bottom.size(); ++i) {
        const size_t j = (i + 1) % bottom.size();
        add_flat_polygon_outward(m, {bottom[i], bottom[j], top[j], top[i]});
    }
    add_flat_polygon(m, bottom, -glm::normalize(extrude));
    add_flat_polygon(m, top, glm::normalize(extrude));
    return m;
}

/// A flat shape in the XY plane, one face towards -Z and one towards +Z.
MeshData two_sided(const std::vector<glm::vec3>& corners) {
    MeshData m;
    add_flat_polygon(m, corners, {0, 0, -1});
    add_flat_polygon(m, corners, {0, 0, 1});
    return m;
}

/// A point of a solid's outline in its half plane (distance r from the Y axis, height y), with
/// the outward normal there (nr away from the axis, ny up).
struct OutlinePoint {
    float r, y, nr, ny;
};

/// The surface an outline (one smooth piece of it) sweeps turning by `turn` radians about Y from
/// +Z towards +X, in `segments` steps, seen from both sides.
void add_swept(MeshData& m, const std::vector<OutlinePoint>& outline, float turn, int segments) {
    const auto rows = static_cast<uint32_t>(outline.size());
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int seg = 0; seg <= segments; ++seg) {
        const float u = static_cast<float>(seg) / static_cast<float>(segments);
        const float a = u * turn;
        const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
        for (uint32_t i = 0; i < rows; ++i) {
            const OutlinePoint& p = outline[i];
            const float v = static_cast<float>(i) / static_cast<float>(rows - 1);
            m.add(out * p.r + glm::vec3(0, p.y, 0), glm::normalize(out * p.nr + glm::vec3(0, p.ny, 0)),
                  {u * turn / (2.0f * pi), v});
        }
    }
    // The inside: the same places facing the other way.
    const auto inner = static_cast<uint32_t>(m.vertices.size());
    for (uint32_t k = first; k < inner; ++k) {
        const MeshVertex v = m.vertices[k];
        m.add(v.position, -v.normal, v.uv);
    }
    const float on_axis = 1e-6f;
    for (int seg = 0; seg < segments; ++seg)
        for (uint32_t i = 0; i + 1 < rows; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(seg) * rows + i, b = a + 1, c = a + rows, d = c + 1;
            const bool a_on_axis = outline[i].r < on_axis, b_on_axis = outline[i + 1].r < on_axis;
            for (uint32_t side : {0u, inner - first}) {
                if (!a_on_axis) add_smooth(m, a + side, c + side, d + side);
                if (!b_on_axis) add_smooth(m, a + side, d + side, b + side);
            }
        }
}

/// A solid of revolution's outline, in smooth pieces.
std::vector<std::vector<OutlinePoint>> outline_of(std::string_view solid) {
    std::vector<std::vector<OutlinePoint>> pieces;
    if (solid == "sphere") {
        std::vector<OutlinePoint> arc;
        for (int ring = 0; ring <= full_roundness.rings; ++ring) {
            const float polar = pi * static_cast<float>(ring) / full_roundness.rings;  // 0 at the top
            arc.push_back({0.5f * std::sin(polar), 0.5f * std::cos(polar), std::sin(polar), std::cos(polar)});
        }
        pieces.push_back(arc);
    } else if (solid == "cylinder") {
        pieces.push_back({{0.0f, 0.5f, 0, 1}, {0.5f, 0.5f, 0, 1}});
        pieces.push_back({{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
        pieces.push_back({{0.5f, -0.5f, 0, -1}, {0.0f, -0.5f, 0, -1}});
    } else if (solid == "cone") {
        const float nr = 1.0f / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
        pieces.push_back({{0.0f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}});
        pieces.push_back({{0.5f, -0.5f, 0, -1}, {0.0f, -0.5f, 0, -1}});
    } else if (solid == "torus") {
        std::vector<OutlinePoint> tube;
        for (int t = 0; t <= 16; ++t) {
            const float b = 2.0f * pi * static_cast<float>(t) / 16;
            tube.push_back({0.35f + 0.15f * std::cos(b), 0.15f * std::sin(b), std::cos(b), std::sin(b)});
        }
        pieces.push_back(tube);
    }
    return pieces;
}

/// "<solid>_sweep:K/N": the first K of N wedges of a solid of revolution's surface.
std::optional<MeshData> swept_surface(std::string_view name) {
    const size_t mark = name.find("_sweep:");
    if (mark == std::string_view::npos) return std::nullopt;
    const std::vector<std::vector<OutlinePoint>> pieces = outline_of(name.substr(0, mark));
    if (pieces.empty()) return std::nullopt;
    const std::string_view fraction = name.substr(mark + 7);
    const size_t slash = fraction.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    int wedges = 0, of = 0;
    const std::string_view k = fraction.substr(0, slash), n = fraction.substr(slash + 1);
    const auto [k_end, k_error] = std::from_chars(k.data(), k.data() + k.size(), wedges);
    const auto [n_end, n_error] = std::from_chars(n.data(), n.data() + n.size(), of);
    if (k_error != std::errc() || n_error != std::errc() || k_end != k.data() + k.size() || n_end != n.data() + n.size() ||
        k.empty() || n.empty() || of < 1 || of > 360 || wedges < 1 || wedges > of)
        return std::nullopt;
    const float share = static_cast<float>(wedges) / static_cast<float>(of);
    const int segments = std::max(1, static_cast<int>(std::ceil(share * swept_segments)));
    MeshData m;
    for (const std::vector<OutlinePoint>& piece : pieces) add_swept(m, piece, share * 2.0f * pi, segments);
    return m;
}

std::optional<int> sides_after(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int sides = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), sides);
    if (error != std::errc() || end != digits.data() + digits.size() || sides < 3 || sides > 64) return std::nullopt;
    return sides;
}

std::optional<MeshData> round_primitive(std::string_view name, const Roundness& detail) {
    if (name == "sphere") return sphere(detail);
    if (name == "cylinder") return cylinder(detail);
    if (name == "cone") return cone(detail);
    if (name == "torus") return torus(detail);
    return std::nullopt;
}

}  // namespace

std::optional<MeshData> make_coarse_primitive(std::string_view name, int level) {
    if (level < 1 || level > coarse_primitive_levels) return std::nullopt;
    return round_primitive(name, coarse_roundness[level - 1]);
}

std::optional<MeshData> make_primitive(std::string_view name) {
    if (name == "box") return box();
    if (auto round = round_primitive(name, full_roundness)) return round;
    if (name == "plane") return plane();
    if (name == "pyramid")
        return pyramid_on({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}});
    if (name == "prism") return prism_on({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, 0.5f, -0.5f}}, {0, 0, 1});
    if (auto sides = sides_after(name, "ngon_pyramid:")) return pyramid_on(ngon(*sides, -0.5f));
    if (auto sides = sides_after(name, "ngon_prism:")) return prism_on(ngon(*sides, -0.5f), {0, 1, 0});
    if (name == "disc") {
        std::vector<glm::vec3> corners;
        for (int seg = 0; seg < disc_segments; ++seg) {
            const float a = 2.0f * pi * static_cast<float>(seg) / disc_segments;
            corners.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), 0.0f});
        }
        return two_sided(corners);
    }
    if (name == "rectangle") return two_sided({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    if (name == "triangle") return two_sided({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.0f, 0.5f, 0}});
    return swept_surface(name);
}

}  // namespace st
