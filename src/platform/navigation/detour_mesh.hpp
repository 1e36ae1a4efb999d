// Inside the navigation service only (never include it elsewhere: game code sees no Detour
// type): the built mesh and a query object on it, and the area flags its polygons carry.
#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include "platform/navigation/nav_mesh_settings.hpp"

namespace st {

/// The polygon flags of an area: one bit each, so an agent's area mask is its query filter.
constexpr unsigned short nav_flags_of_area(int area) {
    return area <= nav_area_not_walkable || area > nav_area_max ? 0 : static_cast<unsigned short>(1u << (area - 1));
}
constexpr unsigned short nav_include_flags(int area_mask) { return static_cast<unsigned short>(area_mask & 0xffff); }

class DetourMesh {
public:
    DetourMesh();
    ~DetourMesh();
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;  // for the service's own queries (the crowd has its own)
    float agent_radius = 0.3f;
    float agent_height = 1.8f;

    /// The nearest polygon within `half_extents` of `point`, and the nearest point on it.
    dtPolyRef nearest(const glm::vec3& point, const glm::vec3& half_extents, unsigned short include_flags,
                      glm::vec3& on_mesh) const;
};

inline const float* dt_ptr(const glm::vec3& v) { return &v.x; }
inline float* dt_ptr(glm::vec3& v) { return &v.x; }
inline glm::vec3 dt_vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace st
