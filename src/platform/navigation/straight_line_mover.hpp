// The navigation's null form: without a mesh every agent walks a straight line to its
// destination at its speed, through anything in the way. Paths are planned at the next move,
// like the crowd's, so a game component sees the same order of events on either.
#pragma once
#include "platform/navigation/agent_mover.hpp"

namespace st {

class StraightLineMover final : public AgentMover {
public:
    void add(NavMeshAgent& agent, const glm::vec3& position) override;
    void remove(NavMeshAgent& agent) override;
    void move_to(NavMeshAgent& agent, const glm::vec3& position) override;
    void step(const std::vector<NavMeshAgent*>& agents, float dt_s) override;
};

}  // namespace st
