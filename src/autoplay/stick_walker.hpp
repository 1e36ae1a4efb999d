// The self-playing player's legs: walks the avatar to a goal with the on-screen stick alone, along
// a path of the navigation mesh (and straight on where the mesh does not reach, as inside a
// mission's site), and works itself free when a wall or a walker holds it up.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

namespace st {

class Navigation;
class Random;
class SceneObject;
class TouchControls;

class StickWalker {
public:
    static constexpr float corner_reach = 0.7f;  // a corner of the path counts as reached this near
    static constexpr double stuck_after_s = 1.5; // trying this long with less than stuck_below_m moved
    static constexpr float stuck_below_m = 0.3f;

    /// Steers `me` towards `goal` this frame; true (and the stick let go) once it stands within
    /// `reach` of it on the ground. `straight`: no path, a straight line.
    bool walk_to(TouchControls& touch, const SceneObject& me, const glm::vec3& goal, float reach, bool straight,
                 Navigation* navigation, Random& random, double now_s, float top_tilt = 1.0f);
    /// Turns on the spot to face `yaw` degrees (0 along +z); true once within `within_deg`.
    bool face(TouchControls& touch, const SceneObject& me, float yaw, float within_deg);
    /// Lets go of the stick.
    void let_go(TouchControls& touch);
    /// Forgets the path (a new player, a new goal far from the old one).
    void reset() { planned_ = false; }

private:
    void plan(const SceneObject& me, const glm::vec3& goal, bool straight, Navigation* navigation);

    std::vector<glm::vec3> path_;  // corners still to walk, nearest last
    glm::vec3 planned_goal_{0.0f};
    bool planned_ = false;
    bool planned_straight_ = false;
    double planned_at_s_ = 0;
    glm::vec3 check_from_{0.0f};  // where the player stood at the last stuck check
    double check_at_s_ = 0;
    double escape_until_s_ = 0;   // working free: backing off and turning aside until then
    float escape_angle_ = 180;
    bool held_ = false;
};

/// Degrees in -180..180.
float signed_angle(float degrees);
/// The yaw (degrees, 0 along +z, 90 along +x) of a direction on the ground.
float yaw_of(const glm::vec3& direction);
float ground_distance(const glm::vec3& a, const glm::vec3& b);

}  // namespace st
