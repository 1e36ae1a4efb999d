/*
 * Turns the player's first touch into a lasting drive on the side's rigid body and into one-time
 * changes to the player. start() looks up the player and takes a registry slot, a collision calls
 * pushed(), and update() applies the impulse on each running frame from then on. The pushing flag
 * drives the motion, while doneOnce guards the effects that must not repeat.
 */
#include "shapes/side_pusher_horizontal.hpp"

#include "input/player_controller_stick.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shapes/side_registration.hpp"

namespace st {

void SidePusherHorizontal::visit(FieldVisitor& v) {
    v.field("hit_audio", hit_audio);
    v.field("force", force);
    v.field("pushing", pushing);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("doneOnce", doneOnce);
    v.field("audioSource", audioSource);
    v.method("pushed", this, &SidePusherHorizontal::pushed);
}

void SidePusherHorizontal::start() {
    const FoundPlayer player = find_player(scene());
    playerObject = SceneRef(player.object);
    playerController = player.controller;
    // The stick sits on the player object itself and may be absent, so pushed() tests it before
    // use.
    playerControllerStick = player.object ? player.object->get<PlayerControllerStick>() : nullptr;
    if (player.controller) register_side(*player.controller, object());
    audioSource = object().get<AudioSource>();
    body_ = object().get<Rigidbody>();
}

void SidePusherHorizontal::onCollisionEnter(const Collision& collision) {
    if (!playerObject.alive() || collision.other.get() != playerObject.get()) return;
    pushed();
    if (AudioSource* source = audioSource.get()) source->play(hit_audio);
}

void SidePusherHorizontal::update() {
    // An impulse per rendered frame, not scaled by the frame time; none while the game stands
    // still, or a paused figure would wind up and race off when the game goes on.
    if (!pushing || delta_time() <= 0) return;
    // The forward direction is read afresh each frame, so the impulse turns along with the figure.
    if (Rigidbody* body = body_.get()) body->AddForce(object().forward() * force, ForceMode::Impulse);
}

void SidePusherHorizontal::pushed() {
    // Set ahead of the test below, so the figure is driven even when no player controller was
    // found.
    pushing = true;
    PlayerController* player = playerController.get();
    if (!player || doneOnce) return;
    doneOnce = true;
    player->autopilot = true;
    player->set_walk_run_audio(0);
    // The stick holds an autopilot flag of its own, so both are set.
    if (PlayerControllerStick* stick = playerControllerStick.get()) stick->autopilot = true;
    player->sides_done += 1;
    if (SceneObject* caption = scene().find("PushText")) scene().destroy(*caption);
}

}  // namespace st
