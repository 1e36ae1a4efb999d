// The character's moves: a collide-and-slide of our own on Bullet's convex sweeps. Bullet's own
// kinematic character lays a Y capsule flat and pushes nothing; this one sweeps the upright
// capsule, stops a skin short of what it hits, and slides the rest along the hit surface.
#include "platform/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

constexpr int slide_iterations = 4;
constexpr float walkable_normal_y = 0.7f;        // surfaces up to about 45 degrees are ground
constexpr float penetration_tolerance_m = 0.001f;
constexpr int blocking_groups = GroupDynamic | GroupStatic | GroupKinematic | GroupCharacter;
constexpr int ground_groups = GroupStatic | GroupKinematic;  // what the capsule is lifted out of
constexpr float max_fall_m = 1000;  // ground further below than this is no ground

struct Hit {
    bool found = false;
    float fraction = 1.0f;
    btVector3 normal{0, 1, 0};  // on what was hit, towards the capsule
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
};

/// The nearest blocking hit of a sweep, skipping the capsule itself, triggers, and surfaces the
/// sweep moves away from or along (a capsule resting a skin from a wall may walk along it).
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to, int groups)
        : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {
        m_collisionFilterGroup = GroupCharacter;
        m_collisionFilterMask = groups;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
        const btCollisionObject* hit = result.m_hitCollisionObject;
        if (hit == self_ || !hit->hasContactResponse()) return 1;
        const btVector3 normal =
            normal_in_world ? result.m_hitNormalLocal : hit->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(direction_) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
    }

private:
    const btCollisionObject* self_;
    btVector3 direction_;
};

/// The deepest overlap of the capsule with anything solid of `groups`.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const btCollisionObject* self, int groups) : self_(self) {
        m_collisionFilterGroup = GroupCharacter;
        m_collisionFilterMask = groups;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float distance = cp.getDistance();
        if (distance >= -penetration_tolerance_m) return 0;
        const bool self_first = w0->getCollisionObject() == self_;
        const btCollisionObject* other = self_first ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!other->hasContactResponse()) return 0;
        if (-distance > depth) {
            depth = -distance;
            push = self_first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;  // towards the capsule
        }
        return 0;
    }

    float depth = 0;
    btVector3 push{0, 1, 0};

private:
    const btCollisionObject* self_;
};

/// Sweeps and overlap tests of one character's capsule.
class Capsule {
public:
    Capsule(PhysicsWorld::Impl& world, Body& body, float skin_m)
        : world_(world), body_(body), skin_(skin_m), shape_(static_cast<const btCapsuleShape*>(body.body->getCollisionShape())) {}

    float skin() const { return skin_; }
    float total_height() const { return 2 * (shape_->getRadius() + shape_->getHalfHeight()); }

    Hit sweep(const btVector3& from, const btVector3& to, int groups = blocking_groups) const {
        if ((to - from).length2() < 1e-12f) return {};
        SweepCallback callback(body_.body.get(), from, to, groups);
        const btQuaternion upright = btQuaternion::getIdentity();
        world_.world.convexSweepTest(shape_, btTransform(upright, from), btTransform(upright, to), callback);
        if (!callback.hasHit()) return {};
        return {true, callback.m_closestHitFraction, callback.m_hitNormalWorld.normalized(), callback.m_hitPointWorld,
                callback.m_hitCollisionObject};
    }

    /// How deep the capsule at `middle` stands in the ground or a wall, and which way is out.
    PenetrationCallback overlap_at(const btVector3& middle) {
        place(middle);
        PenetrationCallback callback(body_.body.get(), ground_groups);
        world_.world.contactTest(body_.body.get(), callback);
        return callback;
    }

    void place(const btVector3& middle) {
        body_.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), middle));
        world_.world.updateSingleAabb(body_.body.get());
    }

private:
    PhysicsWorld::Impl& world_;
    Body& body_;
    float skin_;
    const btCapsuleShape* shape_;
};

/// Moves the capsule by `motion` until something blocks it, then slides the rest along what it
/// hit, up to four times. `level` keeps a horizontal move horizontal along walls (walkable slopes
/// still lift it). Each hit is handed to `touched`.
template <class Touched>
btVector3 slide(const Capsule& capsule, btVector3 position, btVector3 motion, bool level, Touched&& touched) {
    const btVector3 wanted = motion;
    for (int i = 0; i < slide_iterations && motion.length2() > 1e-10f; ++i) {
        // A skin further than the move, so a move that would end touching stops a skin short.
        const float length = motion.length();
        const btVector3 direction = motion / length;
        const float reach = length + capsule.skin();
        const Hit hit = capsule.sweep(position, position + direction * reach);
        if (!hit.found) {
            position += motion;
            break;
        }
        touched(hit);
        const float travel = std::clamp(hit.fraction * reach - capsule.skin(), 0.0f, length);
        position += direction * travel;
        btVector3 normal = hit.normal;
        if (level && std::abs(normal.y()) < walkable_normal_y) {
            normal.setY(0);
            if (normal.length2() < 1e-8f) break;
            normal.normalize();
        }
        btVector3 rest = direction * (length - travel);
        rest -= normal * rest.dot(normal);
        if (rest.dot(wanted) <= 0) break;  // into a corner: going on would turn it back
        motion = rest;
    }
    return position;
}

/// Whether a hit below is ground to stand on. On the edge of a step the capsule's round end
/// meets the corner and the normal leans over; a short ray just past the hit point, onto the
/// surface itself, tells a step's edge (flat on top) from a steep slope.
bool walkable(const PhysicsWorld::Impl& world, const btVector3& middle, const Hit& hit) {
    if (hit.normal.y() >= walkable_normal_y) return true;
    if (hit.normal.y() <= 0.05f) return false;
    btVector3 outwards = hit.point - middle;
    outwards.setY(0);
    if (outwards.length2() < 1e-8f) return false;
    outwards.normalize();
    const btVector3 from = hit.point + outwards * 0.02f + btVector3(0, 0.05f, 0);
    const btVector3 to = hit.point + outwards * 0.02f - btVector3(0, 0.05f, 0);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    ray.m_collisionFilterGroup = GroupCharacter;
    ray.m_collisionFilterMask = ground_groups | GroupDynamic;  // not itself, not triggers
    world.world.rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.y() >= walkable_normal_y;
}

bool ground_within(const PhysicsWorld::Impl& world, const Capsule& capsule, const btVector3& middle, float distance_m) {
    const Hit hit = capsule.sweep(middle, middle - btVector3(0, distance_m, 0));
    return hit.found && walkable(world, middle, hit);
}

float skin_of(const Body& body) {
    return body.character ? std::max(body.character->skinWidth, 0.001f) : 0.01f;
}

}  // namespace

glm::vec3 settle_character(PhysicsWorld::Impl& world, Body& body, const glm::vec3& capsule_middle, bool* lifted) {
    Capsule capsule(world, body, skin_of(body));
    btVector3 middle = to_bt(capsule_middle);
    *lifted = false;
    PenetrationCallback overlap = capsule.overlap_at(middle);
    if (overlap.depth <= 0) return capsule_middle;
    // Upwards first: from a little above, down onto whatever it stands in.
    const float step = body.character ? std::max(body.character->stepOffset, 0.0f) : 0.3f;
    const float probe = std::min(capsule.total_height(), overlap.depth + step + capsule.skin());
    const btVector3 above = middle + btVector3(0, probe, 0);
    if (capsule.overlap_at(above).depth <= 0) {
        const Hit hit = capsule.sweep(above, middle, ground_groups);
        if (hit.found) {
            middle = above.lerp(middle, hit.fraction) + btVector3(0, capsule.skin(), 0);
            *lifted = true;
        }
    }
    // Whatever is left (a wall it was pushed into): straight out of the deepest overlap.
    for (int i = 0; i < slide_iterations; ++i) {
        overlap = capsule.overlap_at(middle);
        if (overlap.depth <= 0) break;
        middle += overlap.push * (overlap.depth + capsule.skin());
        *lifted = true;
    }
    capsule.place(middle);
    return to_glm(middle);
}

glm::vec3 fall_character(PhysicsWorld::Impl& world, Body& body, const glm::vec3& capsule_middle, float step_s, bool* fell) {
    *fell = false;
    CharacterController* character = body.character;
    const float gravity = -world.world.getGravity().y();
    if (!character || step_s <= 0 || gravity <= 0) return capsule_middle;
    Capsule capsule(world, body, skin_of(body));
    btVector3 middle = to_bt(capsule_middle);
    if (ground_within(world, capsule, middle, 2 * capsule.skin())) {  // standing
        character->fall_speed_ = 0;
        character->grounded_ = true;
        return capsule_middle;
    }
    // Nothing at all below (the edge of the world, a scene with no ground): it stays, rather
    // than fall for ever.
    const btVector3 deep = middle - btVector3(0, max_fall_m, 0);
    btCollisionWorld::ClosestRayResultCallback ray(middle, deep);
    ray.m_collisionFilterGroup = GroupCharacter;
    ray.m_collisionFilterMask = GroupStatic | GroupKinematic | GroupDynamic;
    world.world.rayTest(middle, deep, ray);
    if (!ray.hasHit()) {
        character->fall_speed_ = 0;
        return capsule_middle;
    }
    character->fall_speed_ += gravity * step_s;
    const float distance = character->fall_speed_ * step_s;
    const float reach = distance + capsule.skin();
    const Hit below = capsule.sweep(middle, middle - btVector3(0, reach, 0));
    const glm::vec3 velocity(0, -character->fall_speed_, 0);
    auto touched = [&](const Hit& hit) { world.record_move_contact(body, hit.object, hit.point, hit.normal, velocity); };
    if (below.found && walkable(world, middle, below)) {  // lands
        touched(below);
        middle.setY(middle.y() - std::max(0.0f, below.fraction * reach - capsule.skin()));
        character->fall_speed_ = 0;
        character->grounded_ = true;
    } else if (below.found) {  // onto a slope too steep to stand on: down along it
        middle = slide(capsule, middle, btVector3(0, -distance, 0), false, touched);
        character->grounded_ = false;
    } else {
        middle.setY(middle.y() - distance);
        character->grounded_ = false;
    }
    capsule.place(middle);
    *fell = true;
    return to_glm(middle);
}

void CharacterController::visit(FieldVisitor& v) {
    v.field("radius", radius);
    v.field("height", height);
    v.field("center", center);
    v.field("stepOffset", stepOffset);
    v.field("skinWidth", skinWidth);
}

void CharacterController::start() {
    PhysicsWorld* physics = physics_of(scene());
    if (!physics) return;
    PhysicsWorld::Impl& w = physics->impl();
    Body* body = w.body_of(object());
    if (!body || body->kind != BodyKind::Character) return;
    // Start clear of the ground, even spawned a little inside it.
    bool lifted = false;
    const glm::vec3 middle = settle_character(w, *body, object().position() + body->body_offset, &lifted);
    if (lifted) object().set_position(middle - body->body_offset);
    body->synced_position = object().position();
    body->synced_rotation = object().rotation();
    w.place_triggers(*body, body->synced_position, body->synced_rotation);
    const Capsule capsule(w, *body, skin_of(*body));
    grounded_ = ground_within(w, capsule, to_bt(middle), 2 * capsule.skin());
}

void CharacterController::onPresenceChanged() { notify_physics_presence(*this); }

void CharacterController::Move(const glm::vec3& displacement) {
    if (!alive() || !enabled() || !object().active() || object().is_template()) return;
    PhysicsWorld* physics = physics_of(scene());
    PhysicsWorld::Impl* w = physics ? &physics->impl() : nullptr;
    Body* body = w ? w->body_of(object()) : nullptr;
    if (!body || body->kind != BodyKind::Character) {
        object().translate(displacement, Space::World);  // no physics here: just go
        return;
    }
    const float frame_s = delta_time();
    const glm::vec3 move_velocity = frame_s > 0 ? displacement / frame_s : glm::vec3(0.0f);
    auto touched = [&](const Hit& hit) { w->record_move_contact(*body, hit.object, hit.point, hit.normal, move_velocity); };

    // From where the object stands now: game code may have put it somewhere else.
    bool lifted = false;
    btVector3 middle = to_bt(settle_character(*w, *body, object().position() + body->body_offset, &lifted));
    const Capsule capsule(*w, *body, skin_of(*body));
    const bool was_grounded = grounded_ || lifted;
    const float step = std::max(stepOffset, 0.0f);
    const btVector3 across(displacement.x, 0, displacement.z);
    bool grounded = false;

    if (displacement.y > 0) {  // rising (a jump): up first, then across; no ground to follow
        middle = slide(capsule, middle, btVector3(0, displacement.y, 0), false, touched);
        middle = slide(capsule, middle, across, true, touched);
    } else {
        // Up by the step height, across, then down again as far as the ground goes.
        float lift = 0;
        if (was_grounded && step > 0 && across.length2() > 0) {
            const Hit ceiling = capsule.sweep(middle, middle + btVector3(0, step, 0));
            lift = ceiling.found ? std::max(0.0f, ceiling.fraction * step - capsule.skin()) : step;
            middle.setY(middle.y() + lift);
        }
        middle = slide(capsule, middle, across, true, touched);
        const float drop = lift - displacement.y;
        // Grounded, it follows the ground down steps and slopes; otherwise it looks just below.
        const float reach = drop + (was_grounded ? std::max(step, 2 * capsule.skin()) : 2 * capsule.skin());
        const Hit below = capsule.sweep(middle, middle - btVector3(0, reach, 0));
        if (below.found && walkable(*w, middle, below)) {
            touched(below);
            middle.setY(middle.y() - std::max(0.0f, below.fraction * reach - capsule.skin()));
            grounded = true;
        } else if (below.found) {  // too steep to stand on: slide down it
            middle = slide(capsule, middle, btVector3(0, -drop, 0), false, touched);
        } else {
            middle.setY(middle.y() - drop);
        }
    }

    btTransform placed(btQuaternion::getIdentity(), middle);
    body->body->setWorldTransform(placed);
    w->world.updateSingleAabb(body->body.get());
    object().set_position(to_glm(middle) - body->body_offset);
    body->synced_position = object().position();
    body->synced_rotation = object().rotation();
    w->place_triggers(*body, body->synced_position, body->synced_rotation);
    grounded_ = grounded;
    if (grounded) fall_speed_ = 0;
    velocity_ = move_velocity;
}

}  // namespace st
