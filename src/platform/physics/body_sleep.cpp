/*
 * Looks up the Rigidbody's Bullet body and, if it is dynamic, clears its motion and pending
 * forces, then marks it asleep.
 */
#include "platform/physics/body_sleep.hpp"

#include "platform/physics/bullet_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void put_to_sleep(Rigidbody& rb) {
    PhysicsWorld* physics = physics_of(rb.scene());
    if (!physics || !rb.alive() || !rb.started() || !rb.object().active()) return;
    Body* body = physics->impl().body_of(rb.object());
    // On an object with several Rigidbodies, only the one its body was built with counts.
    if (!body || !body->body || body->rigidbody != &rb || body->kind != BodyKind::Dynamic) return;
    btRigidBody& b = *body->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    b.forceActivationState(ISLAND_SLEEPING);
}

}  // namespace st
