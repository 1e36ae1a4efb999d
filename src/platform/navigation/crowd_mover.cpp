#include "platform/navigation/crowd_mover.hpp"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/navigation/detour_mesh.hpp"

namespace st {
namespace {

constexpr int first_capacity = 64;
constexpr float largest_agent_radius_m = 1.0f;  // the crowd's neighbour grid is sized for this
constexpr float short_hop_m = 1.0f;             // a move this short keeps the agent's path
constexpr float separation_weight = 0.5f;       // m/s of push at most, well below a walker's pace
constexpr float infinite = std::numeric_limits<float>::infinity();

/// Detour's four steering qualities (low to high): more velocity samples cost more time.
void set_avoidance_qualities(dtCrowd& crowd) {
    static constexpr unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

bool same(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType;
}

/// The search box round a point for the nearest polygon: generous upwards, as waypoints and
/// bodies stand on the ground or a little above it.
constexpr glm::vec3 search_half_extents{2.0f, 4.0f, 2.0f};

}  // namespace

CrowdMover::CrowdMover(DetourMesh& mesh) : mesh_(mesh) { make_crowd(first_capacity); }

CrowdMover::~CrowdMover() { dtFreeCrowd(crowd_); }

void CrowdMover::make_crowd(int capacity) {
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    capacity_ = capacity;
    crowd_->init(capacity, largest_agent_radius_m, mesh_.mesh);
    set_avoidance_qualities(*crowd_);
    filter_masks_ = {nav_all_areas};
    crowd_->getEditableFilter(0)->setIncludeFlags(nav_include_flags(nav_all_areas));
    slots_.assign(static_cast<size_t>(capacity), nullptr);
    applied_.assign(static_cast<size_t>(capacity), dtCrowdAgentParams{});
}

int CrowdMover::filter_of(int area_mask) {
    for (size_t i = 0; i < filter_masks_.size(); ++i)
        if (filter_masks_[i] == area_mask) return static_cast<int>(i);
    if (filter_masks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;  // out of filters: walk everywhere
    filter_masks_.push_back(area_mask);
    const int index = static_cast<int>(filter_masks_.size()) - 1;
    crowd_->getEditableFilter(index)->setIncludeFlags(nav_include_flags(area_mask));
    return index;
}

dtCrowdAgentParams CrowdMover::params_of(const NavMeshAgent& agent) {
    const NavMeshAgent::State& s = agent.navigation_state();
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, agent.radius);
    p.height = std::max(0.01f, agent.height);
    p.maxAcceleration = std::max(0.0f, agent.acceleration);
    float top_speed = std::max(0.0f, agent.speed);
    const bool walking = s.status == NavPathStatus::Planned || s.status == NavPathStatus::Partial;
    if (agent.isStopped || (walking && agent.autoBraking && agent.stoppingDistance > 0 && s.remaining <= agent.stoppingDistance)) {
        top_speed = 0;
    } else if (walking && !agent.autoBraking && s.remaining < 2 * p.radius) {
        // The crowd slows every agent within two radii of its goal, in proportion to the distance
        // left; an agent without auto-braking has its top speed raised by as much, so it keeps
        // its pace up to the goal (a walker turns to its next waypoint without a stumble).
        top_speed *= std::min(4.0f, 2 * p.radius / std::max(s.remaining, 0.01f));
    }
    p.maxSpeed = top_speed;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // Gentle: pushing apart must never balance walking on, or two walkers who want to pass each
    // other at a corner stand facing one another for good.
    p.separationWeight = separation_weight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (agent.obstacleAvoidanceType > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(agent.obstacleAvoidanceType - 1, 0, 3));
    p.queryFilterType = static_cast<unsigned char>(filter_of(agent.areaMask));
    p.userData = nullptr;
    return p;
}

void CrowdMover::add(NavMeshAgent& agent, const glm::vec3& position) {
    NavMeshAgent::State& s = agent.navigation_state();
    glm::vec3 at = position;
    mesh_.nearest(position, search_half_extents, nav_include_flags(agent.areaMask), at);
    dtCrowdAgentParams p = params_of(agent);
    int index = crowd_->addAgent(dt_ptr(at), &p);
    if (index < 0) {
        // Full: a crowd twice the size, with everyone put back where they stand and planned again.
        std::vector<std::pair<NavMeshAgent*, glm::vec3>> everyone;
        for (int i = 0; i < capacity_; ++i)
            if (NavMeshAgent* other = slots_[static_cast<size_t>(i)]) everyone.emplace_back(other, dt_vec(crowd_->getAgent(i)->npos));
        make_crowd(capacity_ * 2);
        p = params_of(agent);  // the new crowd numbers its query filters afresh
        for (auto& [other, where] : everyone) {
            const dtCrowdAgentParams q = params_of(*other);
            const int i = crowd_->addAgent(dt_ptr(where), &q);
            slots_[static_cast<size_t>(i)] = other;
            applied_[static_cast<size_t>(i)] = q;
            other->navigation_state().slot = i;
            if (other->navigation_state().status != NavPathStatus::None) other->navigation_state().destination_changed = true;
        }
        index = crowd_->addAgent(dt_ptr(at), &p);
    }
    slots_[static_cast<size_t>(index)] = &agent;
    applied_[static_cast<size_t>(index)] = p;
    s.slot = index;
    s.position = s.steering_target = dt_vec(crowd_->getAgent(index)->npos);
    s.velocity = glm::vec3(0.0f);
    if (crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) s.status = NavPathStatus::Failed;
}

void CrowdMover::remove(NavMeshAgent& agent) {
    NavMeshAgent::State& s = agent.navigation_state();
    if (s.slot < 0 || s.slot >= capacity_ || slots_[static_cast<size_t>(s.slot)] != &agent) return;
    crowd_->removeAgent(s.slot);
    slots_[static_cast<size_t>(s.slot)] = nullptr;
    s.slot = -1;
}

void CrowdMover::move_to(NavMeshAgent& agent, const glm::vec3& position) {
    NavMeshAgent::State& s = agent.navigation_state();
    if (s.slot < 0) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.slot);
    if (ag->state == DT_CROWDAGENT_STATE_WALKING && glm::length(position - dt_vec(ag->npos)) < short_hop_m) {
        // Slides along the mesh to the new place; the path from there is kept.
        ag->corridor.movePosition(dt_ptr(position), mesh_.query, crowd_->getFilter(ag->params.queryFilterType));
        dtVcopy(ag->npos, ag->corridor.getPos());
        s.position = dt_vec(ag->npos);
        return;
    }
    remove(agent);
    add(agent, position);
    if (s.status != NavPathStatus::None && s.status != NavPathStatus::Failed) s.destination_changed = true;
}

void CrowdMover::plan(NavMeshAgent& agent) {
    NavMeshAgent::State& s = agent.navigation_state();
    if (s.path_reset) {
        s.path_reset = false;
        crowd_->resetMoveTarget(s.slot);
        s.status = NavPathStatus::None;
    }
    if (!s.destination_changed) return;
    s.destination_changed = false;
    glm::vec3 on_mesh = s.destination;
    const dtPolyRef ref = mesh_.nearest(s.destination, search_half_extents, nav_include_flags(agent.areaMask), on_mesh);
    if (ref && crowd_->requestMoveTarget(s.slot, ref, dt_ptr(on_mesh))) {
        s.status = NavPathStatus::Pending;
    } else {
        crowd_->resetMoveTarget(s.slot);
        s.status = NavPathStatus::Failed;
    }
}

void CrowdMover::read_back(NavMeshAgent& agent) {
    NavMeshAgent::State& s = agent.navigation_state();
    const dtCrowdAgent* ag = crowd_->getAgent(s.slot);
    s.position = dt_vec(ag->npos);
    s.velocity = dt_vec(ag->vel);
    s.steering_target = ag->ncorners > 0 ? dt_vec(ag->cornerVerts) : s.position;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        s.status = NavPathStatus::Failed;
    } else if (s.status != NavPathStatus::None && s.status != NavPathStatus::Failed) {
        switch (ag->targetState) {
            case DT_CROWDAGENT_TARGET_VALID: s.status = ag->partial ? NavPathStatus::Partial : NavPathStatus::Planned; break;
            case DT_CROWDAGENT_TARGET_FAILED: s.status = NavPathStatus::Failed; break;
            case DT_CROWDAGENT_TARGET_NONE:
            case DT_CROWDAGENT_TARGET_VELOCITY: s.status = NavPathStatus::None; break;
            default: s.status = NavPathStatus::Pending; break;  // requesting, or waiting for the path queue
        }
    }
    if (s.status != NavPathStatus::Planned && s.status != NavPathStatus::Partial) {
        s.remaining = infinite;
        return;
    }
    // Along the corners Detour keeps ahead of the agent; past the last of them (a long path) the
    // straight line to the goal, which is never more than what is left.
    float left = 0.0f;
    glm::vec3 from = s.position;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 corner = dt_vec(&ag->cornerVerts[3 * i]);
        left += glm::length(corner - from);
        from = corner;
    }
    const bool ends_here = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!ends_here) left += glm::length(dt_vec(ag->corridor.getTarget()) - from);
    s.remaining = left;
    if (ag->ncorners == 0) s.steering_target = dt_vec(ag->corridor.getTarget());
}

void CrowdMover::step(const std::vector<NavMeshAgent*>& agents, float dt_s) {
    for (NavMeshAgent* agent : agents) {
        NavMeshAgent::State& s = agent->navigation_state();
        if (s.slot < 0) continue;
        const dtCrowdAgentParams p = params_of(*agent);
        if (!same(p, applied_[static_cast<size_t>(s.slot)])) {
            crowd_->updateAgentParameters(s.slot, &p);
            applied_[static_cast<size_t>(s.slot)] = p;
        }
        plan(*agent);
    }
    crowd_->update(dt_s, nullptr);
    for (NavMeshAgent* agent : agents)
        if (agent->navigation_state().slot >= 0) read_back(*agent);
}

}  // namespace st
