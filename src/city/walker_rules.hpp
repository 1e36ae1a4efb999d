// What both kinds of walker share: the next waypoint of a circuit, the face-to-face test with the
// player, and a clip drawn from a list.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/assets.hpp"
#include "platform/scene/handle.hpp"

namespace st {

class NavMeshAgent;
class Random;
class SceneObject;

/// Walker and player face each other when the walker's forward direction and the opposite of
/// the player's are less than this apart.
constexpr float facing_within_degrees = 45.0f;

/// The angle between two directions in degrees, 0..180; 0 when either has no length.
float angle_between_degrees(const glm::vec3& from, const glm::vec3& to);

/// Whether the walker and the player face each other.
bool face_each_other(const SceneObject& walker, const SceneObject& player);

/// Sends the agent to the waypoint `destPoint` and moves `destPoint` on to the next one, back to
/// the first after the last. Nothing happens without waypoints or without an agent (the index
/// still moves on when the waypoint itself is gone, so one lost waypoint skips, not stalls).
void go_to_next_point(NavMeshAgent* agent, const std::vector<SceneRef>& points, int& destPoint);

/// A clip of `clips`, all equally likely, or nullptr when the list is empty.
const AudioClipRef* pick_clip(Random& random, const std::vector<AudioClipRef>& clips);

}  // namespace st
