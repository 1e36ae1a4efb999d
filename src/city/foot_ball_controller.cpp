/*
 * Collisions and physics steps drive this component: contact with an object tagged Player adds
 * impulses to the ball's rigidbody, and each fixed step tests the ball's height.
 */
#include "city/foot_ball_controller.hpp"

#include "platform/physics/rigidbody.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void FootBallController::visit(FieldVisitor& v) { v.field("force", force); }

void FootBallController::start() { force = start_force; }

void FootBallController::onCollisionEnter(const Collision& collision) {
    const SceneObject* other = collision.other.get();
    if (!other || other->tag() != "Player") return;
    Rigidbody* body = object().get<Rigidbody>();
    if (!body) return;
    // At the starting force of 40, the two impulses are 40 along the player's forward and 20 along
    // its up, however fast the two met.
    body->AddForce(force * other->forward(), ForceMode::Impulse);
    body->AddForce(force * 0.5f * other->up(), ForceMode::Impulse);
}

void FootBallController::fixedUpdate() {
    if (object().position().y >= out_of_city_below_y) return;
    // The whole play goes with its ball; a ball placed on its own goes alone.
    if (SceneObject* play = object().parent()) scene().destroy(*play);
    else scene().destroy(object());
}

}  // namespace st
