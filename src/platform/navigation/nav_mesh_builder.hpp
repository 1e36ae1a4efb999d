// Builds a tiled Detour navigation mesh from gathered geometry with Recast.
//
// Per tile: the triangles are rasterised into a height field; ground that is too steep, too low
// under something or a ledge is dropped; then the ground outside every area box gets the
// default area, ground inside one gets that box's area, and area 0 is dropped; what is left is
// shrunk by the agents' radius, cut into regions, traced into polygons and handed to Detour.
#pragma once
#include <memory>

#include "platform/navigation/nav_geometry.hpp"
#include "platform/navigation/navigation.hpp"

namespace st {

class DetourMesh;

/// The mesh, or nullptr when the geometry has no walkable ground at all.
std::unique_ptr<DetourMesh> build_detour_mesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                              NavMeshBuildReport& report);

}  // namespace st
