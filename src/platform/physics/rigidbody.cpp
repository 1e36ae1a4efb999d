/*
 * Turns a component's calls into operations on the Bullet body behind it. The body is looked up
 * afresh through the scene's physics world on each such call, so no Bullet pointer is kept between
 * calls, and without a body a write does nothing and a read gives a fallback. Pushes and velocity
 * writes go through moving_body, which takes only dynamic bodies and wakes them; reads and wake()
 * use bullet_body. Operations that can change the spin finish with the world's clamp_spin.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/physics/bullet_world.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

/// The Bullet body behind `rb`, brought up to date with its settings; nullptr when it has none.
btRigidBody* bullet_body(const Rigidbody& rb, PhysicsWorld::Impl** world = nullptr, Body** owner = nullptr) {
    PhysicsWorld* physics = physics_of(rb.scene());
    if (!physics || !rb.alive() || !rb.object().active()) return nullptr;
    PhysicsWorld::Impl& w = physics->impl();
    Body* body = w.body_of(rb.object());
    // The object's body may belong to no Rigidbody or to a different one; only the component it is
    // bound to may drive it.
    if (!body || !body->body || body->rigidbody != &rb) return nullptr;
    // Applied before the body is handed out, so a mass changed just before AddForce is already in
    // applied.mass when the force is scaled.
    w.apply_settings(*body);
    if (world) *world = &w;
    if (owner) *owner = body;
    return body->body.get();
}

/// The body impulses and velocities act on: a dynamic one, woken.
btRigidBody* moving_body(const Rigidbody& rb, PhysicsWorld::Impl** world, Body** owner) {
    btRigidBody* body = bullet_body(rb, world, owner);
    // Unlike in bullet_body, owner must not be null here; it is read only after a body was found.
    if (!body || (*owner)->kind != BodyKind::Dynamic) return nullptr;
    // Bullet does not move a sleeping body, so a push or velocity given without waking it would
    // have no effect.
    body->activate(true);
    return body;
}

}  // namespace

void Rigidbody::visit(FieldVisitor& v) {
    v.field("mass", mass);
    v.field("drag", drag);
    v.field("angularDrag", angularDrag);
    v.field("maxAngularVelocity", maxAngularVelocity);
    v.field("useGravity", useGravity);
    v.field("isKinematic", isKinematic);
    v.field("freezeRotation", freezeRotation);
    v.method("wake", this, &Rigidbody::wake);
}

void Rigidbody::onPresenceChanged() { notify_physics_presence(*this); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    PhysicsWorld::Impl* w = nullptr;
    Body* owner = nullptr;
    btRigidBody* body = moving_body(*this, &w, &owner);
    if (!body) return;
    const btVector3 f = to_bt(force);
    const btScalar body_mass = owner->applied.mass;
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Bullet divides by mass, so multiplying first cancels it: 2 m/s² on 3 kg becomes 6 N.
        case ForceMode::Acceleration: body->applyCentralForce(f * body_mass); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * body_mass); break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    PhysicsWorld::Impl* w = nullptr;
    Body* owner = nullptr;
    btRigidBody* body = moving_body(*this, &w, &owner);
    if (!body) return;
    // Bullet wants the offset from the centre of mass, not a world point: centre (1, 0, 0) and
    // position (1, 2, 0) give (0, 2, 0).
    const btVector3 arm = to_bt(position) - body->getCenterOfMassPosition();
    const btVector3 f = to_bt(force);
    const btScalar body_mass = owner->applied.mass;
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, arm); break;
        case ForceMode::Acceleration: body->applyForce(f * body_mass, arm); break;
        case ForceMode::Impulse: body->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body->applyImpulse(f * body_mass, arm); break;
    }
    // The impulse modes change the spin at once, so it is capped here rather than left above the
    // limit until the next step.
    w->clamp_spin(*owner);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    PhysicsWorld::Impl* w = nullptr;
    Body* owner = nullptr;
    btRigidBody* body = moving_body(*this, &w, &owner);
    if (!body) return;
    const btVector3 t = to_bt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        // Torque is inertia times angular acceleration; Bullet offers the inverse world tensor, so
        // it is inverted back.
        case ForceMode::Acceleration: body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body->applyTorqueImpulse(body->getInvInertiaTensorWorld().inverse() * t); break;
    }
    w->clamp_spin(*owner);
}

glm::vec3 Rigidbody::velocity() const {
    const btRigidBody* body = bullet_body(*this);
    return body ? to_glm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::set_velocity(const glm::vec3& metres_per_second) {
    PhysicsWorld::Impl* w = nullptr;
    Body* owner = nullptr;
    if (btRigidBody* body = moving_body(*this, &w, &owner)) body->setLinearVelocity(to_bt(metres_per_second));
}

glm::vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = bullet_body(*this);
    return body ? to_glm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::set_angularVelocity(const glm::vec3& radians_per_second) {
    PhysicsWorld::Impl* w = nullptr;
    Body* owner = nullptr;
    if (btRigidBody* body = moving_body(*this, &w, &owner)) {
        body->setAngularVelocity(to_bt(radians_per_second));
        w->clamp_spin(*owner);
    }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    const btRigidBody* body = bullet_body(*this);
    return body ? to_glm(body->getCenterOfMassPosition()) : object().position();
}

// Uses bullet_body, so a body need not be dynamic to be woken.
void Rigidbody::wake() {
    if (btRigidBody* body = bullet_body(*this)) body->activate(true);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* body = bullet_body(*this);
    return body && !body->isActive();
}

}  // namespace st
