/*
 * Walks each agent straight towards its destination, with no path or obstacle. The agent's own
 * navigation state holds everything, so the mover keeps no data. A step first takes in the
 * requests flagged there, then moves the agent and writes back position, velocity and distance
 * left.
 */
#include "platform/navigation/straight_line_mover.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace st {

void StraightLineMover::add(NavMeshAgent& agent, const glm::vec3& position) {
    NavMeshAgent::State& s = agent.navigation_state();
    s.slot = 0;
    s.position = s.steering_target = position;
}

void StraightLineMover::remove(NavMeshAgent& agent) { agent.navigation_state().slot = -1; }

void StraightLineMover::move_to(NavMeshAgent& agent, const glm::vec3& position) {
    agent.navigation_state().position = position;
}

void StraightLineMover::step(const std::vector<NavMeshAgent*>& agents, float dt_s) {
    for (NavMeshAgent* agent : agents) {
        NavMeshAgent::State& s = agent->navigation_state();
        // The reset comes before the new destination, so an agent given both since the last step
        // ends up Planned.
        if (s.path_reset) {
            s.path_reset = false;
            s.status = NavPathStatus::None;
        }
        if (s.destination_changed) {
            s.destination_changed = false;
            s.status = NavPathStatus::Planned;
        }
        if (s.status != NavPathStatus::Planned) {
            s.velocity = glm::vec3(0.0f);
            s.steering_target = s.position;
            s.remaining = std::numeric_limits<float>::infinity();
            continue;
        }
        const glm::vec3 to_go = s.destination - s.position;
        const float distance = glm::length(to_go);
        const float stop_at = agent->autoBraking ? agent->stoppingDistance : 0.0f;
        float step_m = 0.0f;
        // The last step is cut short: at speed 3 for 0.5 s, 2 m away and stopping at 1 m, it moves
        // 1 m, not 1.5.
        if (!agent->isStopped && distance > stop_at && dt_s > 0)
            step_m = std::min(agent->speed * dt_s, distance - stop_at);
        const glm::vec3 direction = distance > 0 ? to_go / distance : glm::vec3(0.0f);
        s.position += direction * step_m;
        s.velocity = dt_s > 0 ? direction * (step_m / dt_s) : glm::vec3(0.0f);
        s.steering_target = s.destination;
        s.remaining = std::max(0.0f, distance - step_m);
    }
}

}  // namespace st
