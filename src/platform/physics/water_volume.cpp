#include "platform/physics/water_volume.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/bullet_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

/// A body is sampled in cells: this many along each of its axes.
constexpr int cells_per_axis = 3;
constexpr int cell_count = cells_per_axis * cells_per_axis * cells_per_axis;
/// A body this share under water (or more) gets the whole heave damping; less, a part of it,
/// so a body falling in is not caught by the surface as by a net.
constexpr float full_heave_damping_share = 0.1f;

/// The dynamic Bullet body of a Rigidbody, or nullptr.
btRigidBody* dynamic_body_of(const Rigidbody& rb) {
    PhysicsWorld* physics = physics_of(rb.scene());
    if (!physics || !rb.alive() || !rb.object().active()) return nullptr;
    Body* body = physics->impl().body_of(rb.object());
    if (!body || !body->body || body->rigidbody != &rb || body->kind != BodyKind::Dynamic) return nullptr;
    return body->body.get();
}

/// Collects the dynamic bodies whose bounds meet a box.
struct DynamicBodiesInBox final : btBroadphaseAabbCallback {
    std::vector<void*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object || object->getUserIndex() != PartSolid) return true;
        const Body* owner = PhysicsWorld::Impl::body_from(object);
        if (owner && owner->kind == BodyKind::Dynamic && owner->rigidbody) out->push_back(object);
        return true;
    }
};

/// How one body lies in the water: the buoyancy on its submerged cells, and their share.
struct Immersion {
    btVector3 force{0, 0, 0};   // N, world
    btVector3 torque{0, 0, 0};  // N·m about the centre of mass, world
    float share = 0;            // of the body's volume, 0..1
    float heave_rate = 0;       // rad/s: how fast the body would bob up and down, undamped
};

}  // namespace

void WaterVolume::visit(FieldVisitor& v) {
    v.field("size", size);
    v.field("density", density);
    v.field("drag", drag);
    v.field("angularDrag", angularDrag);
    v.field("heaveDamping", heaveDamping);
    v.field("current", current);
}

void WaterVolume::start() {
    last_surface_ = surfaceHeight();
    surface_known_ = true;
}

float WaterVolume::surfaceHeight() const { return object().position().y; }

bool WaterVolume::contains(const glm::vec3& point) const {
    // In the water's own axes: x across, z along, y up from the surface.
    const glm::vec3 local = glm::inverse(object().rotation()) * (point - object().position());
    // Half open across, so a point on the line between two waters side by side is in one of them.
    return local.x >= -size.x / 2 && local.x < size.x / 2 && local.z >= -size.z / 2 && local.z < size.z / 2 &&
           local.y <= 0 && local.y >= -size.y;
}

namespace {

Immersion immerse(const WaterVolume& water, const btRigidBody& body, float gravity) {
    Immersion result;
    btVector3 low, high;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 extent = high - low;
    const float volume = extent.x() * extent.y() * extent.z();
    if (volume <= 0) return result;
    const btTransform& frame = body.getWorldTransform();
    const btMatrix3x3& turn = frame.getBasis();
    const btVector3 cell = extent / static_cast<btScalar>(cells_per_axis);
    // A cell's height in the world, however the body is turned.
    const float cell_height = std::abs(turn[1][0]) * cell.x() + std::abs(turn[1][1]) * cell.y() +
                              std::abs(turn[1][2]) * cell.z();
    const float surface = water.surfaceHeight();
    const float cell_lift = water.density * gravity * volume / cell_count;
    const btVector3 centre = frame.getOrigin();
    float submerged = 0;
    for (int i = 0; i < cells_per_axis; ++i)
        for (int j = 0; j < cells_per_axis; ++j)
            for (int k = 0; k < cells_per_axis; ++k) {
                const btVector3 local = low + btVector3((i + 0.5f) * cell.x(), (j + 0.5f) * cell.y(), (k + 0.5f) * cell.z());
                const btVector3 at = frame * local;
                const glm::vec3 point = to_glm(at);
                // The cell belongs to this water when its middle lies over the water's floor.
                if (!water.contains({point.x, std::min(point.y, surface), point.z})) continue;
                const float under = std::clamp((surface - point.y) / cell_height + 0.5f, 0.0f, 1.0f);
                if (under <= 0) continue;
                const btVector3 lift(0, cell_lift * under, 0);
                result.force += lift;
                result.torque += (at - centre).cross(lift);
                submerged += under;
            }
    result.share = submerged / cell_count;
    // Bobbing: the lift changes by the water's weight over the body's plan area per metre of
    // depth; against the body's mass that is a spring of this rate.
    const float plan_area = volume / std::max(cell_height * cells_per_axis, 1e-3f);
    const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
    if (mass > 0) result.heave_rate = std::sqrt(water.density * gravity * plan_area / mass);
    return result;
}

}  // namespace

void WaterVolume::fixedUpdate() {
    PhysicsWorld* physics = physics_of(scene());
    if (!physics) return;
    PhysicsWorld::Impl& world = physics->impl();
    world.flush();
    const float step = delta_time();
    const float surface = surfaceHeight();
    const float rise_speed = surface_known_ && step > 0 ? (surface - last_surface_) / step : 0.0f;
    last_surface_ = surface;
    surface_known_ = true;

    // The box's bounds in the world: its eight corners, turned with the object.
    const glm::quat turn = object().rotation();
    const glm::vec3 top = object().position();
    glm::vec3 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{(corner & 1 ? 0.5f : -0.5f) * size.x, corner & 2 ? 0.0f : -size.y,
                              (corner & 4 ? 0.5f : -0.5f) * size.z};
        const glm::vec3 p = top + turn * local;
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    found_.clear();
    DynamicBodiesInBox query;
    query.out = &found_;
    world.broadphase.aabbTest(to_bt(low), to_bt(high), query);

    const float gravity = std::abs(world.world.getGravity().y());
    const btVector3 water_velocity = to_bt(current) + btVector3(0, rise_speed, 0);
    for (void* found : found_) {
        btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(found));
        if (!body || body->getInvMass() <= 0) continue;
        const Immersion in = immerse(*this, *body, gravity);
        if (in.share <= 0) continue;
        body->activate(true);
        body->applyCentralForce(in.force);
        body->applyTorque(in.torque);
        // Drag as a relaxation towards the water's motion: steady however large the drag.
        const float pull = std::min(1.0f, drag * in.share * step);
        btVector3 v = body->getLinearVelocity();
        v += (water_velocity - v) * pull;
        // Bobbing dies out at the damping ratio asked, once the body is well in the water.
        const float wetted = std::min(1.0f, in.share / full_heave_damping_share);
        const float calm_heave = std::min(1.0f, 2 * heaveDamping * in.heave_rate * wetted * step);
        v.setY(v.y() + (water_velocity.y() - v.y()) * calm_heave);
        body->setLinearVelocity(v);
        const float calm = std::min(1.0f, angularDrag * in.share * step);
        body->setAngularVelocity(body->getAngularVelocity() * (1.0f - calm));
    }
}

float WaterVolume::submergedFraction(const Rigidbody& rb) const {
    const btRigidBody* body = dynamic_body_of(rb);
    PhysicsWorld* physics = physics_of(scene());
    if (!body || !physics) return 0;
    return immerse(*this, *body, std::abs(physics->gravity().y)).share;
}

float WaterVolume::submergedDepth(const Rigidbody& rb) const {
    const btRigidBody* body = dynamic_body_of(rb);
    if (!body) return 0;
    btVector3 low, high;
    body->getCollisionShape()->getAabb(body->getWorldTransform(), low, high);
    const glm::vec3 middle = to_glm((low + high) * 0.5f);
    const float surface = surfaceHeight();
    if (!contains({middle.x, std::min(static_cast<float>(low.y()), surface), middle.z})) return 0;
    return std::max(0.0f, surface - static_cast<float>(low.y()));
}

}  // namespace st
