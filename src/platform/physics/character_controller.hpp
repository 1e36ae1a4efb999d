// The player's body: an upright capsule moved by Move, which slides along colliders, climbs
// steps up to stepOffset and follows the ground down. With nothing under it (walked off a ledge
// higher than a step, or left on high by something that carried it) it falls in the physics
// steps, under the world's gravity, until it stands again; over no ground at all it stays where
// it is. To everything else it is a kinematic body: a ball rolling into it bounces off, and
// nothing pushes it. It passes through triggers (enter and exit reach both sides).
//
// A move that touches a collider counts as a collision of both objects; those calls are
// delivered right after the phase that made the move (per-frame update or late update).
// It starts clear of the ground: a capsule spawned a little inside the ground is lifted onto it.
#pragma once
#include <glm/vec3.hpp>

#include "platform/physics/physics_world.hpp"
#include "platform/scene/component.hpp"

namespace st {

struct Body;

class CharacterController final : public Component {
    ST_COMPONENT(CharacterController)
public:
    float radius = 0.5f;               // m
    float height = 2.0f;               // m, ends included
    glm::vec3 center{0.0f, 1.0f, 0.0f};  // the capsule's middle above the object's origin (world axes)
    float stepOffset = 0.3f;           // m: the highest step walked onto
    float skinWidth = 0.01f;           // m: the gap kept from what it slides along

    void visit(FieldVisitor& v) override;
    void start() override;
    void onPresenceChanged() override;

    /// Moves by `displacement` (world axes, m), sliding along what is in the way.
    void Move(const glm::vec3& displacement);
    /// Whether the last move (or the start) ended standing on something.
    bool isGrounded() const { return grounded_; }
    /// The last move's displacement over the frame time, m/s.
    glm::vec3 velocity() const { return velocity_; }

private:
    friend struct PhysicsWorld::Impl;  // lifts the capsule out of what rose into it, lets it fall
    bool grounded_ = false;
    float fall_speed_ = 0;  // m/s downwards, while nothing holds it up
    friend glm::vec3 fall_character(PhysicsWorld::Impl& world, Body& body, const glm::vec3& capsule_middle, float step_s,
                                    bool* fell);
    glm::vec3 velocity_{0.0f};
};

}  // namespace st
