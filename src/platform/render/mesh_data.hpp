// A mesh as the CPU holds it: triangles with positions, normals, texture coordinates and vertex
// colours. Triangles are wound so that cross(b - a, c - a) points out of the surface (the
// renderer takes that side as the front and does not draw the back).
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace st {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplied with the material's colour
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    /// Adds a vertex and returns its index.
    uint32_t add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                 const glm::vec4& color = glm::vec4(1.0f));
    void add_triangle(uint32_t a, uint32_t b, uint32_t c);
    /// Appends `other`, its indices shifted past this mesh's vertices.
    void append(const MeshData& other);
    size_t triangle_count() const { return indices.size() / 3; }
};

/// A sphere around every vertex: what culling tests against.
struct BoundingSphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};
BoundingSphere bounding_sphere(const MeshData& mesh);

}  // namespace st
