// The input of a navigation mesh: the scene's static colliders as solid boxes, and the boxes that
// mark areas (pavements walkable, a lawn not). Gathered once, when the mesh is built.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/navigation/nav_mesh_settings.hpp"

namespace st {

class Scene;

/// A box in the world (turned about the vertical only) whose walkable ground gets `area`.
struct NavAreaBox {
    NavAreaBox(const glm::vec3& center, const glm::vec3& half_size, float yaw_degrees, int area);
    glm::vec3 center{0.0f};
    glm::vec3 half_size{0.5f};
    int area = nav_area_walkable;
    float cos_yaw = 1.0f, sin_yaw = 0.0f;
    glm::vec2 reach_min{0.0f}, reach_max{0.0f};  // the box's extent across the ground, world x and z
    bool contains(const glm::vec3& point) const;
};

/// A solid box: the ground under it is no place to stand, its top may be one.
struct NavSolidBox {
    glm::vec3 center{0.0f};
    glm::vec3 half_size{0.5f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // its own x, y and z in the world, unit length
    /// Where the vertical line through (x, z) enters and leaves the box, and the upward normal of
    /// the face it leaves by; false when the line misses it.
    bool vertical_span(float x, float z, float& bottom, float& top, glm::vec3& top_normal) const;
    glm::vec3 reach() const;  // half the size of its bounds in world axes
};

struct NavGeometry {
    std::vector<NavSolidBox> solids;
    std::vector<NavAreaBox> areas;
    glm::vec3 bounds_min{0.0f}, bounds_max{0.0f};

    void add_box(const NavSolidBox& box);
    bool empty() const { return solids.empty(); }
};

/// The static colliders of the scene's live, active objects (no Rigidbody, no trigger, not on a
/// navigation agent), each as its bounding box in its object's axes, and the NavMeshArea volumes.
/// One scan of the scene: for building, never for a frame.
NavGeometry gather_nav_geometry(const Scene& scene);

}  // namespace st
