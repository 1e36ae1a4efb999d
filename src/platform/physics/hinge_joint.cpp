/*
 * Ties HingeJoint components to Bullet hinge constraints. A component's start and onDestroy only
 * add and remove an entry in the world's joint list; the constraint itself is made, remade or
 * dropped by update_joints, which must run before each Bullet step, once moved transforms have
 * been pulled. hold_joint_limits runs after the step and before write_back, so that objects
 * receive the corrected pose. The component's angle and velocity are read from the live constraint
 * through the same list.
 */
#include "platform/physics/hinge_joint.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/physics/bullet_world.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

constexpr float pi = 3.14159265358979f;
float radians(float degrees) { return degrees * pi / 180.0f; }
float degrees(float radians) { return radians * 180.0f / pi; }
// Brings an angle into -180..180 degrees by way of its direction: 340 degrees comes out as -20.
float wrapped(float radians) { return std::atan2(std::sin(radians), std::cos(radians)); }

btTransform object_transform(const SceneObject& o) { return btTransform(to_bt(o.rotation()), to_bt(o.position())); }

/// A frame given in an object's space, moved into its body's space (the body's origin is the
/// centre of mass, `offset` from the object's origin, turned alike).
btTransform in_body_space(btTransform frame, const Body& body) {
    // Only the origin shifts, because the body's axes are parallel to the object's: a pivot at x =
    // 2 with a body offset of x = 0.5 lies at x = 1.5 from the centre of mass.
    frame.setOrigin(frame.getOrigin() - to_bt(body.body_offset));
    return frame;
}

// The pointer leads into the joint list, so use it at once: adding or removing a joint can
// invalidate it.
const JointState* state_of(PhysicsWorld* physics, const HingeJoint& joint) {
    if (!physics) return nullptr;
    for (const JointState& j : physics->impl().joints)
        if (j.joint == &joint) return &j;
    return nullptr;
}

}  // namespace

void HingeJoint::visit(FieldVisitor& v) {
    v.field("connectedBody", connectedBody);
    v.field("anchor", anchor);
    v.field("axis", axis);
    v.field("useLimits", useLimits);
    v.field("minAngle", minAngle);
    v.field("maxAngle", maxAngle);
    v.field("useMotor", useMotor);
    v.field("targetVelocity", targetVelocity);
    v.field("force", force);
    v.field("useTargetAngle", useTargetAngle);
    v.field("targetAngle", targetAngle);
}

void HingeJoint::start() {
    if (PhysicsWorld* physics = physics_of(scene())) physics->add_joint(*this);
}

void HingeJoint::onDestroy() {
    if (PhysicsWorld* physics = physics_of(scene())) physics->remove_joint(*this);
}

float HingeJoint::angle() const {
    const JointState* j = state_of(physics_of(scene()), *this);
    return j && j->constraint ? degrees(j->constraint->getHingeAngle()) : 0.0f;
}

float HingeJoint::velocity() const {
    const JointState* j = state_of(physics_of(scene()), *this);
    if (!j || !j->constraint) return 0.0f;
    const btHingeConstraint& c = *j->constraint;
    // Column 2 of the frame's basis is the hinge axis, as update_joints builds it. Projecting A's
    // spin relative to B on it gives the rate: 2 rad/s against 0.5 rad/s is 1.5 rad/s, about 86
    // degrees/s.
    const btVector3 axis_world = c.getRigidBodyA().getWorldTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
    const btVector3 relative = c.getRigidBodyA().getAngularVelocity() - c.getRigidBodyB().getAngularVelocity();
    return degrees(relative.dot(axis_world));
}

void PhysicsWorld::add_joint(HingeJoint& joint) {
    // A joint is listed once at most, so a repeated call cannot lead to two constraints for one
    // hinge.
    for (const JointState& j : impl_->joints)
        if (j.joint == &joint) return;
    impl_->joints.push_back(JointState{&joint});
}

void PhysicsWorld::remove_joint(HingeJoint& joint) {
    auto& joints = impl_->joints;
    auto it = std::find_if(joints.begin(), joints.end(), [&](const JointState& j) { return j.joint == &joint; });
    if (it == joints.end()) return;
    // The world holds a plain pointer to the constraint, so it must let go before the erase
    // destroys it.
    if (it->constraint) impl_->world.removeConstraint(it->constraint.get());
    joints.erase(it);
}

// remove_from_world calls this before a body goes, as a constraint refers to both its bodies. The
// entry and its frames stay, so update_joints can hinge a rebuilt body again with the same zero
// angle.
void PhysicsWorld::Impl::drop_joints_on(const btRigidBody* body) {
    for (JointState& j : joints) {
        if (!j.constraint) continue;
        if (&j.constraint->getRigidBodyA() == body || &j.constraint->getRigidBodyB() == body) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
    }
}

void PhysicsWorld::Impl::hold_joint_limits() {
    for (JointState& j : joints) {
        if (!j.constraint || !j.joint->useLimits) continue;
        btHingeConstraint& c = *j.constraint;
        const float low = c.getLowerLimit(), high = c.getUpperLimit();
        const float angle = c.getHingeAngle();
        // With a high limit of 90 degrees and an angle of 95, held is 90 and the turn below is -5.
        // Only body A is moved; B stays where it is.
        const float held = std::clamp(angle, low, high);
        if (held == angle) continue;
        // Turn the body about the hinge line by the overshoot, and stop it turning further out.
        btRigidBody& a = c.getRigidBodyA();
        btTransform t = a.getWorldTransform();
        const btTransform frame = t * c.getAFrame();
        const btVector3 axis = frame.getBasis().getColumn(2);
        const btVector3 pivot = frame.getOrigin();
        const btQuaternion turn(axis, held - angle);
        // The centre of mass swings round the pivot along with the rotation; turning the body in
        // place would pull the hinge point apart.
        t.setOrigin(pivot + quatRotate(turn, t.getOrigin() - pivot));
        t.setRotation(turn * t.getRotation());
        a.setWorldTransform(t);
        a.setInterpolationWorldTransform(t);
        if (Body* owner = body_from(&a)) owner->was_active = true;  // read back, even asleep
        const float outwards = (a.getAngularVelocity() - c.getRigidBodyB().getAngularVelocity()).dot(axis);
        // Spin back into the range is kept. Only the outward part relative to B is taken away, so
        // A still follows B's own turning.
        if ((angle > high && outwards > 0) || (angle < low && outwards < 0)) {
            a.setAngularVelocity(a.getAngularVelocity() - axis * outwards);
            // The hinge point does not move, so neither may the centre of mass swing on outwards.
            a.setLinearVelocity(a.getLinearVelocity() - (axis * outwards).cross(t.getOrigin() - pivot));
        }
    }
}

void PhysicsWorld::Impl::update_joints(double step_s) {
    for (JointState& j : joints) {
        HingeJoint& h = *j.joint;
        SceneObject& object = h.object();
        auto find = [this](SceneObject* o) -> Body* {
            if (!o || !o->active()) return nullptr;
            auto it = bodies.find(o->serial());
            return it == bodies.end() ? nullptr : it->second.get();
        };
        Body* a = find(&object);
        // The hinge's own object must have a dynamic body; with any other kind the constraint is
        // dropped until it has one.
        btRigidBody* body_a = a && a->body && a->kind == BodyKind::Dynamic ? a->body.get() : nullptr;
        // A hinge set to an object holds only while that object has a body; none holds to the world.
        const bool to_world = h.connectedBody.scene() == nullptr;
        Body* b = to_world ? nullptr : find(h.connectedBody.get());
        btRigidBody* body_b = to_world ? &btTypedConstraint::getFixedBody() : (b && b->body ? b->body.get() : nullptr);

        if (j.constraint && (!body_a || !body_b || &j.constraint->getRigidBodyA() != body_a ||
                             &j.constraint->getRigidBodyB() != body_b || !(j.built_for == h.connectedBody))) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
        if (!body_a || !body_b) continue;

        if (!j.constraint) {
            // Frames outlive the constraint: a hinge standing at 30 degrees when its body is
            // rebuilt still reads 30 afterwards. Only a change of connectedBody takes a new zero.
            if (!j.frames_known || !(j.built_for == h.connectedBody)) {
                // The hinge's frame where the two stand now: angle 0 from here on.
                const glm::vec3 axis = glm::length(h.axis) > 1e-6f ? glm::normalize(h.axis) : glm::vec3(1, 0, 0);
                const btVector3 z = to_bt(object.rotation() * axis).normalized();
                btVector3 x, y;
                btPlaneSpace1(z, x, y);
                // The constructor takes rows, so x, y and z end up as columns, with the hinge axis
                // third.
                const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
                const btTransform world_frame(basis, to_bt(object.transform_point(h.anchor)));
                // Kept in object space, without the body offset; in_body_space applies the current
                // offset at each build.
                j.frame_in_a = object_transform(object).inverse() * world_frame;
                j.frame_in_b = b ? object_transform(*b->object).inverse() * world_frame : world_frame;
                j.frames_known = true;
                j.built_for = h.connectedBody;
            }
            const btTransform frame_b = b ? in_body_space(j.frame_in_b, *b) : j.frame_in_b;
            // The final false makes the angle grow as A turns about the axis relative to B, the
            // same sign as in velocity().
            j.constraint = std::make_unique<btHingeConstraint>(*body_a, *body_b, in_body_space(j.frame_in_a, *a), frame_b, false);
            // True turns off collisions between the two linked bodies, which often overlap at the
            // pivot.
            world.addConstraint(j.constraint.get(), true);
        }

        btHingeConstraint& c = *j.constraint;
        // Limits given the wrong way round are accepted: 30 and -30 become -30..30 through the min
        // and max below.
        const float low = radians(std::clamp(h.minAngle, -180.0f, 180.0f));
        const float high = radians(std::clamp(h.maxAngle, -180.0f, 180.0f));
        // The limit only stops the motion (no bounce, no push-back: the relaxation and bias
        // factors are 0); hold_joint_limits puts an overshoot back after the step.
        if (h.useLimits) c.setLimit(std::min(low, high), std::max(low, high), 0.9f, 0.0f, 0.0f);
        else c.setLimit(1, -1);  // a low above the high: free
        if (h.useMotor && h.force > 0) {
            float speed;
            if (h.useTargetAngle) {
                float target = radians(h.targetAngle);
                if (h.useLimits) target = std::clamp(target, std::min(low, high), std::max(low, high));
                // Aim to arrive within this step; the force limit makes that a firm, not a violent, hold.
                speed = wrapped(target - c.getHingeAngle()) / static_cast<float>(step_s);
                if (h.targetVelocity != 0) {
                    const float top = radians(std::abs(h.targetVelocity));
                    speed = std::clamp(speed, -top, top);
                }
            } else {
                speed = radians(h.targetVelocity);
            }
            // Bullet takes the motor's limit as an impulse per step, hence torque times time: 10
            // N·m over 0.02 s is 0.2.
            c.enableAngularMotor(true, speed, h.force * static_cast<float>(step_s));
            // A sleeping body would not respond to the motor, so it is kept awake while the motor
            // runs.
            body_a->activate();
        } else {
            c.enableMotor(false);
        }
    }
}

}  // namespace st
