// Inside the navigation service: what moves the agents. The crowd on a mesh, or straight lines
// without one (the null form). The navigation keeps the agents' list and their objects; a mover
// only keeps its own slots and writes each agent's State.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/navigation/nav_mesh_agent.hpp"

namespace st {

class AgentMover {
public:
    virtual ~AgentMover() = default;
    /// The agent starts at `position`; sets state.slot and state.position.
    virtual void add(NavMeshAgent& agent, const glm::vec3& position) = 0;
    virtual void remove(NavMeshAgent& agent) = 0;
    /// Puts an agent somewhere else at once. A short hop keeps its path; a long one plans again.
    virtual void move_to(NavMeshAgent& agent, const glm::vec3& position) = 0;
    /// Plans what the agents asked for (destinations, resets), then moves them all by `dt_s`.
    virtual void step(const std::vector<NavMeshAgent*>& agents, float dt_s) = 0;
};

}  // namespace st
