// Agents on a navigation mesh: Detour's crowd plans their paths (a short search at once, the
// rest queued over the next frames), steers them along the corners of those paths, and keeps
// them from walking into one another.
#pragma once
#include <DetourCrowd.h>

#include <vector>

#include "platform/navigation/agent_mover.hpp"

namespace st {

class DetourMesh;

class CrowdMover final : public AgentMover {
public:
    explicit CrowdMover(DetourMesh& mesh);
    ~CrowdMover() override;
    CrowdMover(const CrowdMover&) = delete;
    CrowdMover& operator=(const CrowdMover&) = delete;

    void add(NavMeshAgent& agent, const glm::vec3& position) override;
    void remove(NavMeshAgent& agent) override;
    void move_to(NavMeshAgent& agent, const glm::vec3& position) override;
    void step(const std::vector<NavMeshAgent*>& agents, float dt_s) override;

private:
    void make_crowd(int capacity);
    dtCrowdAgentParams params_of(const NavMeshAgent& agent);
    int filter_of(int area_mask);
    void plan(NavMeshAgent& agent);
    void read_back(NavMeshAgent& agent);

    DetourMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    std::vector<NavMeshAgent*> slots_;          // the crowd's index -> agent (nullptr: free)
    std::vector<dtCrowdAgentParams> applied_;   // the parameters last given to each slot
    std::vector<int> filter_masks_;             // the crowd's query filter index -> area mask
};

}  // namespace st
