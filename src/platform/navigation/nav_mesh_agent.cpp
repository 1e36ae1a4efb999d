/*
 * Records what the game asks of an agent as flags and values in its State, and joins or leaves the
 * scene's navigation as the agent's presence changes. Nothing here plans or walks: a request waits
 * in the State until the navigation's next step passes it on to the mover.
 */
#include "platform/navigation/nav_mesh_agent.hpp"

#include "platform/navigation/navigation.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void NavMeshAgent::visit(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("angularSpeed", angularSpeed);
    v.field("acceleration", acceleration);
    v.field("stoppingDistance", stoppingDistance);
    v.field("autoBraking", autoBraking);
    v.field("radius", radius);
    v.field("height", height);
    v.field("updatePosition", updatePosition);
    v.field("updateRotation", updateRotation);
    v.field("obstacleAvoidanceType", obstacleAvoidanceType);
    v.field("areaMask", areaMask);
    v.field("isStopped", isStopped);
    v.method("SetDestination", this, &NavMeshAgent::set_destination_xyz);
    v.method("ResetPath", this, &NavMeshAgent::ResetPath);
}

// `joined_` makes repeated calls harmless: an agent is added once and leaves through the
// navigation that took it. If there was none to join, the next presence change tries again.
void NavMeshAgent::onPresenceChanged() {
    const bool belongs = alive() && started() && enabled() && object().active() && !object().is_template();
    if (belongs && !joined_) {
        if (Navigation* navigation = navigation_of(scene())) {
            navigation->add_agent(*this);
            joined_ = navigation;
        }
    } else if (!belongs && joined_) {
        joined_->remove_agent(*this);
        joined_ = nullptr;
    }
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!joined_) return false;
    state_.destination = target;
    state_.destination_changed = true;
    state_.path_reset = false;
    state_.status = NavPathStatus::Pending;
    state_.remaining = std::numeric_limits<float>::infinity();
    return true;
}

void NavMeshAgent::ResetPath() {
    state_.destination_changed = false;
    state_.path_reset = true;
    state_.status = NavPathStatus::None;
    state_.remaining = std::numeric_limits<float>::infinity();
}

void NavMeshAgent::Warp(const glm::vec3& position) {
    ResetPath();
    set_nextPosition(position);
    if (updatePosition) {
        object().set_position(position);
        // Counted as the navigation's own write, so the next step sees no foreign move of the
        // object and takes `position` from the State through `moved_by_game`.
        state_.written_position = object().position();
    }
}

void NavMeshAgent::set_nextPosition(const glm::vec3& position) {
    state_.position = position;
    state_.moved_by_game = true;
    // Not with the mover yet: the next step then adds the agent here instead of at its object's
    // place.
    if (!state_.placed) state_.keeps_position = true;
}

}  // namespace st
