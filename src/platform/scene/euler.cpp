// Rotation maths of the engine's transforms: Euler angles in degrees to and from quaternions.
#include "platform/scene/euler.hpp"

#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace st {
namespace {

constexpr double full_turn_degrees = 360.0;

// Angles this close below 360 are rounding noise around 0. Float spacing near 360 is about
// 3e-5, so this covers a few steps of it.
constexpr double snap_to_zero_degrees = 1e-4;

// Forward counts as vertical (gimbal lock) when its horizontal length is below this, i.e. its y
// is within about 5e-11 of +-1: under 6e-4 degrees from straight down or up. Rotations composed
// in float miss the vertical by a few 1e-7, well inside it; a looser bound would snap visible
// tilts to 90.
constexpr double vertical_forward_horizontal_length = 1e-5;

double wrap_degrees(double degrees) {
    double wrapped = std::fmod(degrees, full_turn_degrees);
    if (wrapped < 0.0) {
        wrapped += full_turn_degrees;
    }
    // Also catches -0 and a tiny negative that rounded up to exactly 360.
    if (wrapped == 0.0 || wrapped >= full_turn_degrees - snap_to_zero_degrees) {
        return 0.0;
    }
    return wrapped;
}

double degrees_of(double radians) { return radians * (180.0 / glm::pi<double>()); }

}  // namespace

glm::quat quat_from_euler(glm::vec3 euler_degrees) {
    // Built in double so that large or many-turn angles lose nothing before the final rounding.
    const glm::dvec3 radians = glm::radians(glm::dvec3(euler_degrees));
    const glm::dquat yaw = glm::angleAxis(radians.y, glm::dvec3(0.0, 1.0, 0.0));
    const glm::dquat pitch = glm::angleAxis(radians.x, glm::dvec3(1.0, 0.0, 0.0));
    const glm::dquat roll = glm::angleAxis(radians.z, glm::dvec3(0.0, 0.0, 1.0));
    return glm::quat(glm::normalize(yaw * pitch * roll));
}

glm::vec3 euler_from_quat(const glm::quat& rotation) {
    glm::dquat q(rotation.w, rotation.x, rotation.y, rotation.z);
    const double length = glm::length(q);
    assert(std::isfinite(length) && length > 1e-6 &&
           "euler_from_quat needs a rotation, not a zero or broken quaternion");
    q /= length;

    const glm::dvec3 forward = q * glm::dvec3(0.0, 0.0, 1.0);
    const glm::dvec3 right = q * glm::dvec3(1.0, 0.0, 0.0);
    const glm::dvec3 up = q * glm::dvec3(0.0, 1.0, 0.0);

    // forward = (cos x sin y, -sin x, cos x cos y); atan2 with the horizontal length keeps x
    // accurate right up to the vertical, where asin(-forward.y) would lose half its digits.
    const double horizontal = std::hypot(forward.x, forward.z);
    const bool vertical = horizontal < vertical_forward_horizontal_length;

    double pitch_degrees = 0.0;
    double roll_radians = 0.0;
    if (vertical) {
        // Only the turn about the vertical is left; by the read-back rules it goes into y.
        pitch_degrees = forward.y < 0.0 ? 90.0 : 270.0;
    } else {
        pitch_degrees = degrees_of(std::atan2(-forward.y, horizontal));
        // right.y = sin z cos x and up.y = cos z cos x, with cos x > 0 here.
        roll_radians = std::atan2(right.y, up.y);
    }

    // Undo the roll: R * Rz(-z) * (1,0,0) = Ry(y) * Rx(x) * (1,0,0) = (cos y, 0, -sin y).
    // One formula for both cases (at the vertical z = 0 and it is atan2(-right.z, right.x)),
    // and a unit-length vector even where forward's horizontal part is tiny.
    const double cos_roll = std::cos(roll_radians);
    const double sin_roll = std::sin(roll_radians);
    const glm::dvec3 unrolled_right = cos_roll * right - sin_roll * up;
    const double yaw_radians = std::atan2(-unrolled_right.z, unrolled_right.x);

    return glm::vec3(static_cast<float>(wrap_degrees(pitch_degrees)),
                     static_cast<float>(wrap_degrees(degrees_of(yaw_radians))),
                     static_cast<float>(wrap_degrees(degrees_of(roll_radians))));
}

float normalize_degrees(float degrees) {
    assert(std::isfinite(degrees) && "normalize_degrees needs a finite angle");
    // Wrapped in double: the snap leaves nothing that could round up to 360 as a float.
    return static_cast<float>(wrap_degrees(degrees));
}

float signed_degrees(float degrees) {
    const float wrapped = normalize_degrees(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

glm::vec3 forward_of(const glm::quat& rotation) { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

glm::vec3 right_of(const glm::quat& rotation) { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }

glm::vec3 up_of(const glm::quat& rotation) { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

glm::quat yaw_rotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace st
