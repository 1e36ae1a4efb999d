// The navigation service: the navigation mesh (built with Recast from the scene's static
// colliders) and the agents that walk it (Detour's crowd: paths, steering, avoidance of one
// another). Behind an interface that names no Recast or Detour type. The engine owns one and
// moves every agent once a frame; agents join and leave its list as they come and go.
//
// Until a mesh is built the agents walk in straight lines (the null form); when one is built
// they are put on it where they stand, and their destinations are planned again.
#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/navigation/nav_mesh_settings.hpp"

namespace st {

class NavMeshAgent;
class Scene;
class AgentMover;
class DetourMesh;

/// What the last build made, for traces and tests.
struct NavMeshBuildReport {
    int tiles = 0;
    int polygons = 0;
    int input_boxes = 0;  // the static colliders it was built from
    double build_ms = 0;  // wall time: never written into a trace (traces are the same run to run)
};

class Navigation final {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    /// Builds the mesh from the static colliders and NavMeshArea boxes of `scene` as it stands.
    NavMeshBuildReport build(Scene& scene, const NavMeshBuildSettings& settings);
    bool has_mesh() const;
    const NavMeshBuildReport& last_build() const { return report_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    /// Moves every agent by `dt_s` seconds of game time (nothing at 0, while paused).
    void step(float dt_s);

    // Queries on the mesh (none without one).
    /// The walkable point nearest `point` within `search_m` across (and twice that up and down).
    std::optional<glm::vec3> nearest_walkable(const glm::vec3& point, float search_m, int area_mask = nav_all_areas) const;
    /// The length of the path from `from` to `to` over the mesh; none when `to` cannot be reached.
    std::optional<float> path_length(const glm::vec3& from, const glm::vec3& to, int area_mask = nav_all_areas) const;
    /// The corners of the path from `from` to `to` over the mesh, both ends included, into `out`
    /// (emptied first); false, and `out` empty, when `to` cannot be reached.
    bool find_path(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out,
                   int area_mask = nav_all_areas) const;

    // Called by the agents.
    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);
    size_t agent_count() const { return agents_.size(); }

private:
    void use_mover(std::unique_ptr<AgentMover> mover);

    std::unique_ptr<DetourMesh> mesh_;
    std::unique_ptr<AgentMover> mover_;
    std::vector<NavMeshAgent*> agents_;  // in joining order: the crowd's order, so runs repeat
    NavMeshBuildSettings settings_;
    NavMeshBuildReport report_;
};

/// The navigation of the engine that runs `scene`, or nullptr (a scene without an engine).
Navigation* navigation_of(const Scene& scene);

}  // namespace st
