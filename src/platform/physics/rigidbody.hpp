// A rigid body: makes the Colliders of its object one body that gravity, impulses and contacts
// move; the body's position and rotation are written back into the object after each physics
// step (children move with it). A kinematic body is moved only by its transform. Without a solid
// Collider on the same object there is no body, and the operations do nothing.
//
// Units: metres, kilograms, seconds; velocities in world axes; angular velocities in radians per
// second (a positive turn about an axis follows the engine's rotation rule: +Y turns right).
// The settings may change at any time; they take effect at the next physics step.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

/// How AddForce's vector is applied.
enum class ForceMode {
    Force,           // newtons, spread over the next physics step
    Acceleration,    // m/s², over the next physics step, whatever the mass
    Impulse,         // N·s, at once: the velocity changes by impulse / mass
    VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody final : public Component {
    ST_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;                 // kg
    float drag = 0.0f;                 // 1/s: left alone, the speed falls as e^(-drag·t)
    float angularDrag = 0.05f;         // 1/s, the same for the spin
    float maxAngularVelocity = 50.0f;  // rad/s: the spin is capped here, after impulses and steps
    bool useGravity = true;
    bool isKinematic = false;          // moved only by its transform; pushes what it touches
    bool freezeRotation = false;       // contacts and impulses never turn it

    void visit(FieldVisitor& v) override;
    void onPresenceChanged() override;

    /// Pushes the body's centre of mass along `force`, in world axes.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes at `position` (world): off the centre of mass this also turns the body (a side
    /// pushed at its edge folds about its hinge).
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    /// Turns about `torque`'s axis (N·m, or N·m·s for the impulse modes), in world axes.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    glm::vec3 velocity() const;         // m/s
    void set_velocity(const glm::vec3& metres_per_second);
    glm::vec3 angularVelocity() const;  // rad/s
    void set_angularVelocity(const glm::vec3& radians_per_second);
    /// The centre of mass in world space (the middle of its colliders).
    glm::vec3 worldCenterOfMass() const;
    /// Wakes a resting body, so it feels forces again.
    void wake();
    bool isSleeping() const;
};

}  // namespace st
