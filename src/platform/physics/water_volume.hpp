// A body of water for the physics: a box of water whose top face is its surface. In each physics
// step, before the simulation, every dynamic body that reaches into it is
//   - held up by buoyancy: the weight of the water its submerged part displaces, pushed at the
//     middle of that part, so a tilted hull is turned upright again;
//   - slowed by the water's drag, towards the water's own motion: the current, and the surface's
//     rise or fall when the water is moved; its bobbing up and down dies out as a damped spring's;
//   - carried along by the current.
// A body's volume is taken as the box of its collision shape's bounds (exact for a box hull); a
// body lighter than the water it could displace floats, and lies deeper the heavier it is.
//
// The surface is at the object's position and follows it: moving the object raises or lowers
// the water (the basin of a lock, filled and emptied). The box turns with the object's yaw.
// Several waters side by side share a body by where its parts lie; they should not overlap.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class Rigidbody;

class WaterVolume final : public Component {
    ST_COMPONENT(WaterVolume)
public:
    glm::vec3 size{10.0f, 2.0f, 10.0f};  // m: width (x), depth below the surface (y), length (z)
    float density = 1000.0f;              // kg/m³
    float drag = 1.0f;                    // 1/s: how fast a body fully under water takes the water's speed
    float angularDrag = 1.0f;             // 1/s: how fast its spin dies out
    float heaveDamping = 0.5f;            // damping ratio of a floating body's bobbing: 0 bobs for ever, 1 none
    glm::vec3 current{0.0f};              // m/s, in world axes: the water's flow

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    /// The height of the surface (world y, m).
    float surfaceHeight() const;
    /// Whether a world point lies in the water (inside the box, under the surface).
    bool contains(const glm::vec3& point) const;
    /// The share of `body`'s volume under this water, 0..1; 0 for a body without a dynamic body.
    float submergedFraction(const Rigidbody& body) const;
    /// How far under the surface the lowest point of `body` lies (m), 0 when it does not reach
    /// the water or lies outside it.
    float submergedDepth(const Rigidbody& body) const;

private:
    float last_surface_ = 0;
    bool surface_known_ = false;
    std::vector<void*> found_;  // the bodies reaching into the box this step (kept, so a step allocates nothing)
};

}  // namespace st
