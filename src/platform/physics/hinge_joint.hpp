// A hinge: holds its object's Rigidbody to another body (or to the world) so that it can only
// turn about one axis through one point: the sides of a shape fold and spin on hinges. Its angle
// is 0 where the two stood when the hinge was first made; it grows as the object turns about the
// axis by the engine's rotation rule (about +Y: to the right).
//
// The motor turns the hinge at targetVelocity, or, with useTargetAngle, towards targetAngle
// (holding it against gravity), never with more than `force`. Settings may change at any time
// and take effect at the next physics step.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class HingeJoint final : public Component {
    ST_COMPONENT(HingeJoint)
public:
    SceneRef connectedBody;         // an object with a Rigidbody; none: the world
    glm::vec3 anchor{0.0f};         // the pivot, in this object's space
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in this object's space
    bool useLimits = false;
    float minAngle = -90.0f;        // degrees, -180..180
    float maxAngle = 90.0f;         // degrees, -180..180
    bool useMotor = false;
    float targetVelocity = 0.0f;    // degrees/s; with useTargetAngle the top speed (0: no cap)
    float force = 0.0f;             // the motor's strongest torque, N·m
    bool useTargetAngle = false;
    float targetAngle = 0.0f;       // degrees

    void visit(FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

    /// The hinge's angle in degrees (-180..180); 0 until the hinge exists.
    float angle() const;
    /// How fast the angle changes, degrees/s.
    float velocity() const;
};

}  // namespace st
