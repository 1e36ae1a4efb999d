/*
 * Keeps the list of joined agents and moves them through the current mover: a crowd on the mesh,
 * or straight lines without one. A step first tells the mover of new agents and of places the game
 * changed, lets it move them all, then writes the results to the scene objects; both sides meet in
 * each agent's State. Building swaps mesh and mover together. The path queries read the mesh
 * directly and find nothing when there is none.
 */
#include "platform/navigation/navigation.hpp"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/navigation/crowd_mover.hpp"
#include "platform/navigation/detour_mesh.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_builder.hpp"
#include "platform/navigation/straight_line_mover.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

constexpr float moved_by_game_m = 1e-4f;   // the object is further than this from where it was put
constexpr float turning_speed_min = 0.05f;  // m/s: slower than this an agent keeps its heading
constexpr int longest_path_polygons = 1024;

/// Turns `object` about the vertical towards the way `velocity` goes, by at most `max_degrees`.
void turn_towards(SceneObject& object, const glm::vec3& velocity, float max_degrees) {
    if (std::hypot(velocity.x, velocity.z) < turning_speed_min) return;
    const glm::vec3 forward = object.forward();
    // Headings are measured from +z towards +x: 0 along z, 90 along x.
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
    // Takes the shorter way round: from 170 to -170 the difference of -340 becomes a turn of 20.
    float turn = std::remainder(wanted - heading, 360.0f);
    turn = std::clamp(turn, -max_degrees, max_degrees);
    // Built from the heading alone, so any tilt the object had is lost.
    object.set_rotation(glm::angleAxis(glm::radians(heading + turn), glm::vec3(0, 1, 0)));
}

}  // namespace

Navigation* navigation_of(const Scene& scene) { return scene.has_services() ? scene.services().navigation : nullptr; }

// There is a mover from the start, so agents can walk before any mesh is built.
Navigation::Navigation() : mover_(std::make_unique<StraightLineMover>()) {}

Navigation::~Navigation() = default;

bool Navigation::has_mesh() const { return mesh_ != nullptr; }

NavMeshBuildReport Navigation::build(Scene& scene, const NavMeshBuildSettings& settings) {
    settings_ = settings;
    std::unique_ptr<DetourMesh> built = build_detour_mesh(gather_nav_geometry(scene), settings, report_);
    // The old crowd refers to the old mesh: it goes first.
    use_mover(nullptr);
    mesh_ = std::move(built);
    // The call above has cleared `placed` on every agent, so this one has nothing to remove; the
    // next step adds them all to the new mover.
    if (mesh_) use_mover(std::make_unique<CrowdMover>(*mesh_));
    else use_mover(std::make_unique<StraightLineMover>());
    return report_;
}

void Navigation::use_mover(std::unique_ptr<AgentMover> mover) {
    for (NavMeshAgent* agent : agents_) {
        NavMeshAgent::State& s = agent->navigation_state();
        if (s.placed) {
            if (mover_) mover_->remove(*agent);
            s.keeps_position = true;  // where it walked to, not where its object stood at first
        }
        s.placed = false;
        // Any path, even a failed one, belonged to the old mesh and is asked for again.
        if (s.status != NavPathStatus::None) {
            s.destination_changed = true;
            s.status = NavPathStatus::Pending;
            s.remaining = std::numeric_limits<float>::infinity();
        }
    }
    mover_ = std::move(mover);
}

void Navigation::add_agent(NavMeshAgent& agent) {
    // A bare pointer: the agent must be removed before it is destroyed.
    agents_.push_back(&agent);
    NavMeshAgent::State& s = agent.navigation_state();
    s.placed = false;
    // Until its first move the agent stands where its object stands.
    if (!s.keeps_position) s.position = s.steering_target = agent.object().position();
    // A destination from an earlier stay is planned afresh, since the mover forgot the agent when
    // it left.
    if (s.status != NavPathStatus::None) s.destination_changed = true;
}

void Navigation::remove_agent(NavMeshAgent& agent) {
    NavMeshAgent::State& s = agent.navigation_state();
    // An agent that has not been through a step yet is unknown to the mover.
    if (s.placed && mover_) mover_->remove(agent);
    s.placed = false;
    std::erase(agents_, &agent);
}

void Navigation::step(float dt_s) {
    // When no time passes, requests simply stay in the State for the next real step.
    if (dt_s <= 0 || !mover_) return;
    for (NavMeshAgent* agent : agents_) {
        NavMeshAgent::State& s = agent->navigation_state();
        const glm::vec3 at = agent->object().position();
        // The first case that fits wins. A new agent is added where it belongs; after that, an
        // object moved by the game outweighs a position set through set_nextPosition.
        if (!s.placed) {
            mover_->add(*agent, s.keeps_position ? s.position : at);
            s.placed = true;
            s.keeps_position = false;
            s.moved_by_game = false;
            s.written_position = at;
        } else if (agent->updatePosition && glm::length(at - s.written_position) > moved_by_game_m) {
            mover_->move_to(*agent, at);  // game code moved the object: the agent follows
        } else if (s.moved_by_game) {
            mover_->move_to(*agent, s.position);
        }
        s.moved_by_game = false;
    }
    // Leaves each agent's new position and velocity in its State, which the loop below carries
    // over to the object.
    mover_->step(agents_, dt_s);
    for (NavMeshAgent* agent : agents_) {
        NavMeshAgent::State& s = agent->navigation_state();
        SceneObject& o = agent->object();
        if (agent->updatePosition) {
            o.set_position(s.position);
            // Read back rather than copied, so a small difference in what the object reports is
            // not taken for a move by the game in the next step.
            s.written_position = o.position();
        }
        // At 120 degrees a second and 60 steps a second, at most 2 degrees a step.
        if (agent->updateRotation) turn_towards(o, s.velocity, agent->angularSpeed * dt_s);
    }
}

std::optional<glm::vec3> Navigation::nearest_walkable(const glm::vec3& point, float search_m, int area_mask) const {
    if (!mesh_) return std::nullopt;
    glm::vec3 found = point;
    if (!mesh_->nearest(point, {search_m, 2 * search_m, search_m}, nav_include_flags(area_mask), found)) return std::nullopt;
    // Detour answers the nearest point of any polygon whose bounds reach the search box, which
    // may lie further out than the box itself.
    if (std::hypot(found.x - point.x, found.z - point.z) > search_m || std::abs(found.y - point.y) > 2 * search_m)
        return std::nullopt;
    return found;
}

std::optional<float> Navigation::path_length(const glm::vec3& from, const glm::vec3& to, int area_mask) const {
    std::vector<glm::vec3> corners;
    if (!find_path(from, to, corners, area_mask)) return std::nullopt;
    float length = 0;
    // Starts at the second corner; a path of one corner has length 0.
    for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

bool Navigation::find_path(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& out, int area_mask) const {
    out.clear();
    if (!mesh_) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(nav_include_flags(area_mask));
    glm::vec3 a = from, b = to;
    const glm::vec3 extents{1.0f, 2.0f, 1.0f};
    // `a` and `b` become the nearest points on the mesh, so the corners run between those and not
    // between `from` and `to` themselves.
    const dtPolyRef start = mesh_->nearest(from, extents, filter.getIncludeFlags(), a);
    const dtPolyRef end = mesh_->nearest(to, extents, filter.getIncludeFlags(), b);
    if (!start || !end) return false;
    std::vector<dtPolyRef> polys(longest_path_polygons);
    int count = 0;
    const dtStatus found = mesh_->query->findPath(start, end, dt_ptr(a), dt_ptr(b), &filter, polys.data(), &count, longest_path_polygons);
    // If the end cannot be reached, Detour still succeeds with a path to the polygon nearest it.
    // Only a path whose last polygon is `end` counts.
    if (dtStatusFailed(found) || count == 0 || polys[static_cast<size_t>(count - 1)] != end) return false;
    std::vector<float> points(3 * static_cast<size_t>(longest_path_polygons));
    int corners = 0;
    // Pulls the chain of polygons tight into corners, three floats each. The two nulls decline the
    // corners' flags and polygons.
    mesh_->query->findStraightPath(dt_ptr(a), dt_ptr(b), polys.data(), count, points.data(), nullptr, nullptr, &corners,
                                   longest_path_polygons);
    for (int i = 0; i < corners; ++i) out.push_back(dt_vec(&points[3 * static_cast<size_t>(i)]));
    return !out.empty();
}

}  // namespace st
