/*
 * Builds meshes vertex by vertex or by joining whole ones, and finds a sphere around the result.
 * Indices are stored unchecked, so a triangle's corners must be ones that add() returned.
 */
#include "platform/render/mesh_data.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace st {

uint32_t MeshData::add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv, const glm::vec4& color) {
    vertices.push_back({position, normal, uv, color});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshData::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshData::append(const MeshData& other) {
    // Taken before the insert, while it still counts only this mesh's vertices: with 4 here, the
    // other's index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

BoundingSphere bounding_sphere(const MeshData& mesh) {
    // An empty mesh gets radius zero at the origin, as the box below starts from vertex 0.
    if (mesh.vertices.empty()) return {};
    // The centre of the bounding box, then the farthest vertex: a little loose, never too small.
    glm::vec3 lo = mesh.vertices[0].position, hi = lo;
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    BoundingSphere sphere{(lo + hi) * 0.5f, 0.0f};
    for (const MeshVertex& v : mesh.vertices) sphere.radius = std::max(sphere.radius, glm::distance(v.position, sphere.center));
    return sphere;
}

}  // namespace st
