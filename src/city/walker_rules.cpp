#include "city/walker_rules.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {

float angle_between_degrees(const glm::vec3& from, const glm::vec3& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // Keeps a zero-length direction from dividing by zero below.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

bool face_each_other(const SceneObject& walker, const SceneObject& player) {
    // Negating the player's forward makes opposite directions measure 0 degrees; positions play no
    // part.
    return angle_between_degrees(walker.forward(), -player.forward()) < facing_within_degrees;
}

void go_to_next_point(NavMeshAgent* agent, const std::vector<SceneRef>& points, int& destPoint) {
    if (points.empty()) return;
    const int count = static_cast<int>(points.size());
    // With 4 points, -1 % 4 is -1 in C++, and adding 4 before the second % gives 3.
    destPoint = ((destPoint % count) + count) % count;  // a scene may set any number
    if (agent)
        if (const SceneObject* point = points[static_cast<size_t>(destPoint)].get()) agent->SetDestination(point->position());
    // Runs with a null agent too; of 4 points, 3 is followed by 0.
    destPoint = (destPoint + 1) % count;
}

const AudioClipRef* pick_clip(Random& random, const std::vector<AudioClipRef>& clips) {
    if (clips.empty()) return nullptr;
    // Points into the caller's vector, so it is good only while that vector lives and isn't
    // reallocated.
    return &clips[static_cast<size_t>(random.range(0, static_cast<int>(clips.size())))];
}

}  // namespace st
