// Rotation maths of the engine's transforms: Euler angles in degrees to and from quaternions,
// angle wrapping, and the basis directions of a rotation.
//
// Space: Y is up, +Z is forward and +X is right at zero rotation. A positive yaw (about Y) turns
// right, so yaw 90 faces +X; a positive pitch (about X) tilts forward downwards, so pitch 90
// faces -Y. Euler angles (x, y, z) mean roll about Z first, then pitch about X, then yaw about Y:
// q = Ry(y) * Rx(x) * Rz(z) acting on column vectors.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace st {

/// The rotation Ry(y) * Rx(x) * Rz(z) for Euler angles (x, y, z) in degrees, any range.
glm::quat quat_from_euler(glm::vec3 euler_degrees);

/// The Euler angles of a rotation, read back in one canonical form:
/// - each angle lies in [0, 360);
/// - x lies in [0, 90] or [270, 360), so the forward direction's tilt decides x alone;
/// - when forward points straight down (x = 90) or up (x = 270) the whole turn about the vertical
///   goes into y and z is 0.
/// So (0, 395, 0) reads (0, 35, 0), (-10, 0, 0) reads (350, 0, 0) and (100, 0, 0) reads
/// (80, 180, 180). The quaternion need not be exactly unit length; q and -q read the same.
glm::vec3 euler_from_quat(const glm::quat& rotation);

/// An angle in degrees wrapped into [0, 360). Values within about 1e-4 degrees below 360 become 0,
/// so rounding noise around zero never reads as 359.9999.
float normalize_degrees(float degrees);

/// An angle in degrees wrapped into (-180, 180].
float signed_degrees(float degrees);

glm::vec3 forward_of(const glm::quat& rotation);   ///< rotation * (0, 0, 1)
glm::vec3 right_of(const glm::quat& rotation);     ///< rotation * (1, 0, 0)
glm::vec3 up_of(const glm::quat& rotation);        ///< rotation * (0, 1, 0)

/// A turn about the world's vertical by `degrees`; positive turns right. Multiply on the left
/// (yaw_rotation(d) * rotation) to turn an object about the world Y axis, which adds d to its y.
glm::quat yaw_rotation(float degrees);

}  // namespace st
