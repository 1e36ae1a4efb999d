/*
 * Mixes each captured pose with the present one: capture() fills an array per list, and drawn()
 * reads it by slot at the current blend.
 */
#include "platform/render/pose_history.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text3d.hpp"

namespace st {

void PoseHistory::capture(const RenderLists& lists) {
    capture_list(lists.meshes, meshes_);
    capture_list(lists.texts, texts_);
    capture_list(lists.cameras, cameras_);
}

void PoseHistory::clear() {
    // Serial 0 marks an entry as empty, and the arrays keep their memory.
    for (std::vector<Entry>* list : {&meshes_, &texts_, &cameras_})
        for (Entry& e : *list) e.serial = 0;
}

DrawnPose PoseHistory::drawn(const std::vector<Entry>& entries, size_t slot, const Component& c) const {
    const DrawnPose now = pose_now(c.object());
    if (blend_ >= 1.0f || slot >= entries.size() || entries[slot].serial != c.serial()) return now;
    const DrawnPose& before = entries[slot].pose;
    const bool still = before.position == now.position && before.rotation == now.rotation && before.scale == now.scale;
    if (still) return now;  // most of the city: nothing to blend
    const glm::vec3 moved = now.position - before.position;
    // For unit quaternions this is the cosine of half the turn, its sign ignored below because q
    // and -q are one rotation. A 90 degree turn gives 0.707, under 0.866, so it is a cut.
    const float turn_cos = glm::dot(before.rotation, now.rotation);
    if (glm::dot(moved, moved) > cut_distance_m * cut_distance_m || std::abs(turn_cos) < cut_half_angle_cos) return now;
    const float t = std::max(blend_, 0.0f);
    return {before.position + moved * t, glm::slerp(before.rotation, now.rotation, t),
            before.scale + (now.scale - before.scale) * t};
}

}  // namespace st
