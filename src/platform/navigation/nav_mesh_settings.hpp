// What a navigation mesh is built for: the size of the walkers it serves and the grid it is
// sampled on. Lengths in metres, angles in degrees.
#pragma once

namespace st {

/// Areas a polygon of the mesh belongs to. A scene names them by number (NavMeshArea.area,
/// NavMeshSurface.defaultArea); an agent's areaMask has bit (area - 1) set for each area it may
/// walk on.
constexpr int nav_area_not_walkable = 0;
constexpr int nav_area_walkable = 1;
constexpr int nav_area_max = 16;
constexpr int nav_all_areas = -1;  // an areaMask that walks everywhere

struct NavMeshBuildSettings {
    float cellSize = 0.3f;        // the grid's cell across: finer finds narrower gaps but builds slower;
                                  // walls are kept the radius rounded up to whole cells away
    float cellHeight = 0.1f;      // the grid's step upwards
    float agentRadius = 0.3f;     // walls and obstacles are kept this far from the walkers' centres
    float agentHeight = 1.8f;     // the headroom a walker needs
    float agentMaxClimb = 0.25f;  // the highest step walked onto (a kerb; not a bench)
    float agentMaxSlope = 45.0f;  // the steepest ground still walkable
    float tileSize = 32.0f;       // the mesh is built in square tiles this wide
    /// The area of walkable ground outside every NavMeshArea volume: 0 keeps walkers inside the
    /// volumes (the city's pavements), nav_area_walkable lets them walk anywhere.
    int defaultArea = nav_area_walkable;
};

}  // namespace st
