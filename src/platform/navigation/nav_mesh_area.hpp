// A box that gives the walkable ground inside it an area of the navigation mesh: a pavement or a
// crossing is walkable, a flower bed is not. Read once, when the mesh is built; the box turns
// with its object about the vertical.
#pragma once
#include <glm/vec3.hpp>

#include "platform/navigation/nav_mesh_settings.hpp"
#include "platform/scene/component.hpp"

namespace st {

class NavMeshArea final : public Component {
    ST_COMPONENT(NavMeshArea)
public:
    glm::vec3 size{1.0f};    // full extents in the object's axes, m (scaled by the object)
    glm::vec3 center{0.0f};  // the box's middle in the object's space, m
    int area = nav_area_walkable;  // 0: not walkable; 1..16: the area agents' masks choose from

    void visit(FieldVisitor& v) override;
};

}  // namespace st
