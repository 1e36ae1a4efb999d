/*
 * Hands the surface's settings to the scene's navigation, at the start and at each later call of
 * BuildNavMesh, and writes the size of the resulting mesh to the trace.
 */
#include "platform/navigation/nav_mesh_surface.hpp"

#include "platform/navigation/navigation.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/trace.hpp"

namespace st {

void NavMeshSurface::visit(FieldVisitor& v) {
    v.field("cellSize", settings.cellSize);
    v.field("cellHeight", settings.cellHeight);
    v.field("agentRadius", settings.agentRadius);
    v.field("agentHeight", settings.agentHeight);
    v.field("agentMaxClimb", settings.agentMaxClimb);
    v.field("agentMaxSlope", settings.agentMaxSlope);
    v.field("tileSize", settings.tileSize);
    v.field("defaultArea", settings.defaultArea);
    v.method("BuildNavMesh", this, &NavMeshSurface::BuildNavMesh);
}

void NavMeshSurface::start() { BuildNavMesh(); }

void NavMeshSurface::BuildNavMesh() {
    Navigation* navigation = navigation_of(scene());
    if (!navigation) return;
    // Replaces any earlier mesh; agents that had a destination plan their paths again on the new
    // one. A build that finds nothing walkable is traced as well, with 0 tiles.
    const NavMeshBuildReport built = navigation->build(scene(), settings);
    // The build's wall time stays out: the same run gives the same trace.
    if (Trace* trace = scene().tracing())
        trace->write({{"ev", "navmesh"}, {"tiles", built.tiles}, {"polygons", built.polygons}});
}

}  // namespace st
