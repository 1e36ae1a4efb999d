// A navigation agent: moves its object over the navigation mesh towards a destination, turning
// it to face the way it goes, and steering round the other agents. The engine moves every agent
// once a frame, after the timed routines and before the animators (see runner/engine.hpp), so a
// destination set in a per-frame update is planned in the same frame, and what an agent reports
// (velocity, remaining distance, steering target) is what that move left.
//
// With "plan only" (updatePosition false) the agent still walks its path on the mesh, but leaves
// its object where it is: the game reads nextPosition() and places the body itself.
//
// Without a mesh (no NavMeshSurface in the scene, as in small test scenes) the agent walks in a
// straight line to its destination: the null form, for tests that need no mesh.
#pragma once
#include <glm/vec3.hpp>
#include <limits>

#include "platform/navigation/nav_mesh_settings.hpp"
#include "platform/scene/component.hpp"

namespace st {

class Navigation;

/// Where an agent's path stands.
enum class NavPathStatus {
    None,     // no destination, or the path was reset
    Pending,  // a destination is set and its path is not planned yet
    Planned,  // walking a complete path to the destination
    Partial,  // the destination cannot be reached: walking to the nearest reachable point
    Failed,   // no walkable point near the destination (or the agent stands off the mesh)
};

class NavMeshAgent final : public Component {
    ST_COMPONENT(NavMeshAgent)
public:
    // Scene settings.
    float speed = 3.5f;             // m/s at most
    float angularSpeed = 120.0f;    // deg/s: how fast it turns to face the way it goes
    float acceleration = 8.0f;      // m/s² at most
    float stoppingDistance = 0.0f;  // m: stops this far short of the destination
    bool autoBraking = true;        // slows down to stop at the destination; off, it walks on through it
    float radius = 0.3f;            // m: other agents keep this far from its centre
    float height = 1.8f;            // m
    bool updatePosition = true;     // false: plan only; the object is not moved
    bool updateRotation = true;     // turns the object to face its velocity
    int obstacleAvoidanceType = 2;  // 0 none, 1 low ... 4 high quality of steering round others
    int areaMask = nav_all_areas;   // bit (area - 1) for each area it may walk on
    bool isStopped = false;         // keeps its path but brakes to a stand

    void visit(FieldVisitor& v) override;
    void onPresenceChanged() override;

    /// Plans a path to `target` (in this frame's move); false when the agent has no navigation.
    bool SetDestination(const glm::vec3& target);
    /// Forgets the path: the agent brakes to a stand.
    void ResetPath();
    /// Puts the agent at `position` (on the mesh nearest it) at once, forgetting its path.
    void Warp(const glm::vec3& position);

    glm::vec3 destination() const { return state_.destination; }
    /// The distance left along the path, m. Infinite while the path is not planned yet (a walker
    /// that waits for it to fall below a threshold never skips a waypoint) and without a path.
    float remainingDistance() const { return state_.remaining; }
    bool pathPending() const { return state_.status == NavPathStatus::Pending; }
    bool hasPath() const { return state_.status == NavPathStatus::Planned || state_.status == NavPathStatus::Partial; }
    NavPathStatus pathStatus() const { return state_.status; }
    glm::vec3 velocity() const { return state_.velocity; }  // m/s, world axes
    /// The next corner of the path (the destination on the last stretch); the agent's position
    /// without a path.
    glm::vec3 steeringTarget() const { return state_.steering_target; }
    /// Where the agent stands on the mesh after its last move (its object's place unless plan only).
    glm::vec3 nextPosition() const { return state_.position; }
    /// Moves the agent's own place (plan only: the game keeps the agent with the body).
    void set_nextPosition(const glm::vec3& position);

    /// What the navigation keeps of an agent between moves; written only by the navigation.
    struct State {
        glm::vec3 position{0.0f};         // on the mesh
        glm::vec3 velocity{0.0f};
        glm::vec3 steering_target{0.0f};
        glm::vec3 destination{0.0f};
        float remaining = std::numeric_limits<float>::infinity();
        NavPathStatus status = NavPathStatus::None;
        bool destination_changed = false;  // for the next move to plan
        bool path_reset = false;           // for the next move to forget
        bool placed = false;               // false until the mover has taken the agent's place
        bool keeps_position = false;       // placed again (a new mesh): from `position`, not the object's
        bool moved_by_game = false;        // set_nextPosition or Warp since the last move
        glm::vec3 written_position{0.0f};  // where the navigation last put the object
        int slot = -1;                     // the mover's index of this agent
    };
    State& navigation_state() { return state_; }
    const State& navigation_state() const { return state_; }

private:
    void set_destination_xyz(float x, float y, float z) { SetDestination({x, y, z}); }
    State state_;
    Navigation* joined_ = nullptr;  // the navigation whose list holds this agent
};

}  // namespace st
