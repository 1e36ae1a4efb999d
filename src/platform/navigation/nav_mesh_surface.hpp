// The navigation mesh of a scene: at its creation it has the engine build the mesh from the
// static colliders standing in the world then (and the NavMeshArea boxes), so agents walk on it
// from the first frame. Objects spawned later are not in it. Without a surface in the scene,
// agents walk in straight lines (the navigation's null form).
#pragma once
#include "platform/navigation/nav_mesh_settings.hpp"
#include "platform/scene/component.hpp"

namespace st {

class NavMeshSurface final : public Component {
    ST_COMPONENT(NavMeshSurface)
public:
    NavMeshBuildSettings settings;  // scene settings, by their field names

    void visit(FieldVisitor& v) override;
    void start() override;

    /// Builds the mesh again from what stands in the world now.
    void BuildNavMesh();
};

}  // namespace st
