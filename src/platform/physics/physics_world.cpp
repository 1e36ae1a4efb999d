#include "platform/physics/physics_world.hpp"

#include <algorithm>

#include "platform/scene/engine_services.hpp"
#include "platform/physics/bullet_world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

/// A contact point this close (m) still counts as touching: the character keeps a 1 cm skin,
/// and resting bodies hover about their contacts.
constexpr float touch_distance_m = 0.015f;
/// A kinematic body that jumps further than this in one step was placed, not moved: it carries
/// nothing along (a speed of 50 m/s would fling whatever it touches).
constexpr float teleport_distance_m = 1.0f;

}  // namespace

// --- the service ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* physics_of(const Scene& scene) { return scene.has_services() ? scene.services().physics : nullptr; }

void notify_physics_changed(Component& component) {
    if (component.object().is_template()) return;
    if (PhysicsWorld* physics = physics_of(component.scene())) physics->notify_changed(component.object());
}

void notify_physics_destroyed(Component& component) {
    if (PhysicsWorld* physics = physics_of(component.scene())) physics->notify_destroyed(component.object());
}

void notify_physics_presence(Component& component) {
    if (component.alive()) notify_physics_changed(component);
    else notify_physics_destroyed(component);
}

glm::vec3 PhysicsWorld::gravity() const { return to_glm(impl_->world.getGravity()); }

void PhysicsWorld::set_gravity(const glm::vec3& acceleration) {
    impl_->world.setGravity(to_bt(acceleration));
    for (auto& [serial, body] : impl_->bodies)
        if (body->kind == BodyKind::Dynamic) impl_->apply_settings(*body, true);
}

bool PhysicsWorld::has_body(const SceneObject& object) {
    impl_->flush();
    return impl_->bodies.count(object.serial()) != 0;
}

size_t PhysicsWorld::body_count() {
    impl_->flush();
    return impl_->bodies.size();
}

void PhysicsWorld::notify_changed(SceneObject& object) {
    if (object.is_template() || !object.alive()) return;
    impl_->dirty[object.serial()] = object.ref();
}

void PhysicsWorld::notify_destroyed(SceneObject& object) {
    Impl& w = *impl_;
    w.dirty.erase(object.serial());
    if (auto it = w.bodies.find(object.serial()); it != w.bodies.end()) {
        w.remove_from_world(*it->second);
        w.bodies.erase(it);
    }
    object.watch_transform(false);
    w.contacts.forget(object.serial());
}

const PhysicsWorld::StepCounts& PhysicsWorld::step_counts() const { return impl_->counts; }

void PhysicsWorld::simulate(Scene& scene, double step_s) {
    Impl& w = *impl_;
    w.last_step_s = step_s;
    w.flush();
    w.pull_transforms(scene, step_s);
    w.update_joints(step_s);
    w.note_awake_bodies();
    w.world.stepSimulation(static_cast<btScalar>(step_s), 0);  // exactly one step of step_s
    w.hold_joint_limits();
    w.write_back();
    w.sample_contacts();
}

void PhysicsWorld::deliver_contacts(Scene& scene) {
    if (!impl_->contacts.has_pending()) return;
    scene.run_starts();  // what became live since the last phase hears about its contacts too
    impl_->contacts.deliver();
}

// --- the Bullet side ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only what moves needs its bounds refreshed each step; whatever the service moves itself
    // (placed colliders, triggers, the character) it refreshes at once.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (JointState& j : joints)
        if (j.constraint) world.removeConstraint(j.constraint.get());
    joints.clear();
    for (auto& [serial, body] : bodies) {
        if (body->body) world.removeRigidBody(body->body.get());
        for (TriggerPart& t : body->triggers) world.removeCollisionObject(t.ghost.get());
    }
    bodies.clear();
}

Body* PhysicsWorld::Impl::body_of(SceneObject& object) {
    flush();
    auto it = bodies.find(object.serial());
    return it == bodies.end() ? nullptr : it->second.get();
}

void PhysicsWorld::Impl::flush() {
    while (!dirty.empty()) {
        auto node = dirty.extract(dirty.begin());
        const uint64_t serial = node.key();
        btVector3 velocity(0, 0, 0), spin(0, 0, 0);
        if (auto it = bodies.find(serial); it != bodies.end()) {
            if (it->second->kind == BodyKind::Dynamic) {  // a rebuilt body keeps moving
                velocity = it->second->body->getLinearVelocity();
                spin = it->second->body->getAngularVelocity();
            }
            remove_from_world(*it->second);
            bodies.erase(it);
        }
        SceneObject* object = node.mapped().get();
        if (object && object->active()) build(*object, velocity, spin);
        if (!bodies.count(serial)) {  // it left the world
            contacts.forget(serial);
            if (object) object->watch_transform(false);
        }
    }
}

void PhysicsWorld::Impl::remove_from_world(Body& b) {
    stepped.erase(b.serial);
    if (b.body) {
        drop_joints_on(b.body.get());
        // What rested on it must wake and fall, not hang in the air asleep.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0() == b.body.get()) const_cast<btCollisionObject*>(m->getBody1())->activate();
            else if (m->getBody1() == b.body.get()) const_cast<btCollisionObject*>(m->getBody0())->activate();
        }
        world.removeRigidBody(b.body.get());
    }
    for (TriggerPart& t : b.triggers) world.removeCollisionObject(t.ghost.get());
}

// --- one step -------------------------------------------------------------------------------

void PhysicsWorld::Impl::pull_transforms(Scene& scene, double step_s) {
    // The static bodies to look at: those whose objects moved (the others are all in `stepped`).
    moved_statics.clear();
    auto look_at = [this](uint64_t serial) {
        if (auto it = bodies.find(serial); it != bodies.end() && it->second->kind == BodyKind::Static)
            moved_statics.push_back(it->second.get());
    };
    for (uint64_t serial : carried) look_at(serial);
    carried.clear();
    moved.clear();
    scene.take_moved(moved);
    for (SceneObject* object : moved) look_at(object->serial());
    // In the order of the bodies' objects, whatever moved them: Bullet's broadphase, and so the
    // contacts, come out the same from the same moves.
    auto by_serial = [](const Body* a, const Body* b) { return a->serial < b->serial; };
    std::sort(moved_statics.begin(), moved_statics.end(), by_serial);
    moved_statics.erase(std::unique(moved_statics.begin(), moved_statics.end()), moved_statics.end());
    step_bodies.clear();
    auto next_static = moved_statics.begin();
    for (auto& [serial, body] : stepped) {
        for (; next_static != moved_statics.end() && (*next_static)->serial < serial; ++next_static) step_bodies.push_back(*next_static);
        step_bodies.push_back(body);
    }
    step_bodies.insert(step_bodies.end(), next_static, moved_statics.end());
    for (size_t i = 0; i < step_bodies.size(); ++i)
        if (pull_transform(*step_bodies[i], step_s)) take_moves_during_pull(scene, step_bodies[i]->serial, i);
}

void PhysicsWorld::Impl::take_moves_during_pull(Scene& scene, uint64_t current, size_t at) {
    moved.clear();
    scene.take_moved(moved);
    for (SceneObject* object : moved) {
        const uint64_t serial = object->serial();
        auto it = bodies.find(serial);
        if (it == bodies.end()) continue;
        if (serial <= current) {
            carried.push_back(serial);
            continue;
        }
        auto later = std::lower_bound(step_bodies.begin() + static_cast<std::ptrdiff_t>(at) + 1, step_bodies.end(), serial,
                                      [](const Body* b, uint64_t s) { return b->serial < s; });
        if (later == step_bodies.end() || (*later)->serial != serial) step_bodies.insert(later, it->second.get());
    }
}

bool PhysicsWorld::Impl::pull_transform(Body& b, double step_s) {
    SceneObject& object = *b.object;
    apply_settings(b);
    if (b.kind == BodyKind::Dynamic) {  // a collision tells how fast the two met, not how they parted
        b.velocity_before = b.body->getLinearVelocity();
        b.spin_before = b.body->getAngularVelocity();
    }
    const glm::vec3 position = object.position();
    const glm::quat rotation = object.rotation();
    const bool moved_by_game = position != b.synced_position || rotation != b.synced_rotation;
    if (b.kind == BodyKind::Character) {
        // Moves place the capsule themselves; here it is only kept clear of what rose into it
        // (a lift, a spawn inside the ground) and follows a teleport; with nothing under it,
        // it falls.
        bool lifted = false;
        glm::vec3 middle = settle_character(*this, b, position + b.body_offset, &lifted);
        bool fell = false;
        if (!lifted) middle = fall_character(*this, b, middle, static_cast<float>(step_s), &fell);
        bool wrote = false;
        if (lifted || moved_by_game || fell) {
            object.set_position(middle - b.body_offset);
            wrote = true;
            btTransform placed = b.body_transform_for(object.position(), rotation);
            b.body->setWorldTransform(placed);
            b.body->setInterpolationWorldTransform(placed);
            world.updateSingleAabb(b.body.get());
            b.synced_position = object.position();
            b.synced_rotation = object.rotation();
            if (lifted && b.character) b.character->grounded_ = true;
            ++counts.pushes;
        }
        if (moved_by_game || fell) place_triggers(b, b.synced_position, b.synced_rotation);
        return wrote;
    }
    if (!moved_by_game && !(b.kind == BodyKind::Kinematic && b.coasting)) return false;
    if (b.body) {
        const btTransform target = b.body_transform_for(position, rotation);
        if (b.kind == BodyKind::Static) set_kind(b, BodyKind::Kinematic);  // game code moves it
        if (b.kind == BodyKind::Kinematic) {
            // Bullet takes a kinematic body's velocity from its last transform to this one:
            // the last is set so that the velocity is the steady one of the last steps.
            const float jump = (target.getOrigin() - b.body->getWorldTransform().getOrigin()).length();
            if (jump > teleport_distance_m) b.recent.reset(target);
            else b.recent.push(target);
            btVector3 velocity(0, 0, 0), spin(0, 0, 0);
            if (b.recent.span() > 0)
                btTransformUtil::calculateVelocity(b.recent.oldest(), target,
                                                   static_cast<btScalar>(b.recent.span() * step_s), velocity, spin);
            btTransform before;
            btTransformUtil::integrateTransform(target, velocity, spin, static_cast<btScalar>(-step_s), before);
            b.body->setWorldTransform(target);
            b.body->setInterpolationWorldTransform(before);
            b.body->activate(true);
            b.coasting = velocity.length2() > 0 || spin.length2() > 0;
        } else {  // a dynamic body moved by its transform is put there, keeping its velocity
            b.body->setWorldTransform(target);
            b.body->setInterpolationWorldTransform(target);
            b.body->activate(true);
        }
        world.updateSingleAabb(b.body.get());
    }
    place_triggers(b, position, rotation);
    b.synced_position = position;
    b.synced_rotation = rotation;
    ++counts.pushes;
    return false;
}

void PhysicsWorld::Impl::note_awake_bodies() {
    for (auto& [serial, b] : stepped)
        if (b->kind == BodyKind::Dynamic) b->was_active = b->was_active || b->body->isActive();
}

void PhysicsWorld::Impl::write_back() {
    for (auto& [serial, body] : stepped) {
        Body& b = *body;
        if (b.kind != BodyKind::Dynamic) continue;
        // A body asleep through the whole step is where it was: nothing to read. One that fell
        // asleep in it moved first, so it is read once more.
        const bool awake = b.body->isActive();
        if (!awake && !b.was_active) continue;
        b.was_active = awake;
        clamp_spin(b);
        const btTransform& t = b.body->getWorldTransform();
        const glm::quat rotation = glm::normalize(to_glm(t.getRotation()));
        SceneObject& object = *b.object;
        object.set_rotation(rotation);
        object.set_position(to_glm(t.getOrigin()) - rotation * b.body_offset);
        b.synced_position = object.position();
        b.synced_rotation = object.rotation();
        place_triggers(b, b.synced_position, b.synced_rotation);
        ++counts.read_backs;
    }
}

namespace {

/// A body's velocity at `point`: a dynamic body's as it was before the step (`before_step`),
/// a kinematic one's as it moves.
glm::vec3 velocity_at(const btCollisionObject* object, const btVector3& point, bool before_step) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return glm::vec3(0.0f);
    const btVector3 arm = point - body->getCenterOfMassPosition();
    const Body* owner = PhysicsWorld::Impl::body_from(object);
    if (before_step && owner && owner->kind == BodyKind::Dynamic)
        return to_glm(owner->velocity_before + owner->spin_before.cross(arm));
    return to_glm(body->getVelocityInLocalPoint(arm));
}

}  // namespace

void PhysicsWorld::Impl::sample_contacts() {
    contacts.begin_step();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Body* b0 = body_from(o0);
        Body* b1 = body_from(o1);
        if (!b0 || !b1 || b0 == b1) continue;
        int deepest = 0;
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        const bool trigger0 = o0->getUserIndex() == PartTrigger, trigger1 = o1->getUserIndex() == PartTrigger;
        if (trigger0 || trigger1) {
            // Bounds overlap long before the shapes do: only a real overlap counts.
            if (trigger0 == trigger1 || cp.getDistance() >= 0) continue;
            contacts.overlap(trigger0 ? *b0->object : *b1->object, trigger0 ? *b1->object : *b0->object);
            continue;
        }
        if (cp.getDistance() > touch_distance_m) continue;
        const btVector3 point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
        // Bullet's normal lies on body 1 and points towards body 0.
        contacts.touch(*b0->object, *b1->object, to_glm(point), to_glm(cp.m_normalWorldOnB), velocity_at(o0, point, true),
                       velocity_at(o1, point, true));
    }
    contacts.end_step();
}

void PhysicsWorld::Impl::record_move_contact(Body& character, const btCollisionObject* hit, const btVector3& point,
                                             const btVector3& normal_towards_character,
                                             const glm::vec3& character_velocity) {
    Body* other = body_from(hit);
    if (!other || other == &character) return;
    contacts.touch(*character.object, *other->object, to_glm(point), to_glm(normal_towards_character),
                   character_velocity, velocity_at(hit, point, false));
}

}  // namespace st
