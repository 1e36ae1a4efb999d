#include "autoplay/stick_walker.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/navigation/navigation.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st {

float signed_angle(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

float yaw_of(const glm::vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

float ground_distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

namespace {

constexpr double replan_every_s = 4;
constexpr float replan_when_goal_moves_m = 1.0f;
constexpr float turn_only_beyond_deg = 60;  // a larger heading error turns on the spot
constexpr float snap_search_m = 4;           // how far off the mesh a goal may lie and still be planned to

/// The stick for a heading error: the push sideways turns by a twentieth of its angle a frame.
float stick_angle_for(float error_deg) { return std::clamp(error_deg * 3.0f, -90.0f, 90.0f); }

}  // namespace

void StickWalker::plan(const SceneObject& me, const glm::vec3& goal, bool straight, Navigation* navigation) {
    path_.clear();
    path_.push_back(goal);  // the straight tail: where the mesh does not reach
    if (!straight && navigation && navigation->has_mesh()) {
        // A goal off the mesh (a solid hidden in a garden, a spot by the water) is walked to from
        // the walkable point nearest it, the last stretch straight.
        auto snapped = [&](const glm::vec3& p) {
            std::optional<glm::vec3> on;
            for (float search = snap_search_m; !on && search <= 4 * 4 * snap_search_m; search *= 2)
                on = navigation->nearest_walkable(p, search);
            return on;
        };
        const std::optional<glm::vec3> from = snapped(me.position());
        const std::optional<glm::vec3> to = snapped(goal);
        std::vector<glm::vec3> corners;
        if (from && to && navigation->find_path(*from, *to, corners)) {
            // Nearest last; the first corner is where the player stands already.
            for (size_t i = corners.size(); i-- > 1;) path_.push_back(corners[i]);
        }
    }
    planned_goal_ = goal;
    planned_straight_ = straight;
    planned_ = true;
}

bool StickWalker::walk_to(TouchControls& touch, const SceneObject& me, const glm::vec3& goal, float reach, bool straight,
                          Navigation* navigation, Random& random, double now_s, float top_tilt) {
    const glm::vec3 at = me.position();
    if (ground_distance(at, goal) < reach) {
        let_go(touch);
        return true;
    }
    if (!held_) {
        check_from_ = at;
        check_at_s_ = now_s;
    }
    if (now_s < escape_until_s_) {
        touch.script_stick(escape_angle_, 0.8f);
        held_ = true;
        return false;
    }
    if (!planned_ || straight != planned_straight_ || glm::length(goal - planned_goal_) > replan_when_goal_moves_m ||
        now_s - planned_at_s_ > replan_every_s) {
        plan(me, goal, straight, navigation);
        planned_at_s_ = now_s;
    }
    while (path_.size() > 1 && ground_distance(at, path_.back()) < corner_reach) path_.pop_back();
    const glm::vec3 next = path_.back();
    const float error = signed_angle(yaw_of(next - at) - yaw_of(me.forward()));
    const float distance = ground_distance(at, next);
    float tilt = 0.25f;  // below the walking threshold: turns only
    if (std::abs(error) < turn_only_beyond_deg) tilt = std::clamp(distance / 2.0f, 0.35f, top_tilt);
    touch.script_stick(stick_angle_for(error), tilt);
    held_ = true;

    // Held up: back off, turn aside at random, then plan again.
    if (now_s - check_at_s_ > stuck_after_s) {
        const bool stuck = tilt > 0.3f && ground_distance(at, check_from_) < stuck_below_m;
        check_from_ = at;
        check_at_s_ = now_s;
        if (stuck) {
            escape_angle_ = random.range(0, 2) == 0 ? 135.0f : -135.0f;
            escape_until_s_ = now_s + random.range(0.5f, 1.2f);
            planned_ = false;
        }
    }
    return false;
}

bool StickWalker::face(TouchControls& touch, const SceneObject& me, float yaw, float within_deg) {
    const float error = signed_angle(yaw - yaw_of(me.forward()));
    if (std::abs(error) < within_deg) {
        let_go(touch);
        return true;
    }
    touch.script_stick(stick_angle_for(error), 0.25f);
    held_ = true;
    return false;
}

void StickWalker::let_go(TouchControls& touch) {
    if (held_) touch.script_stick_release();
    held_ = false;
}

}  // namespace st
