#include "shapes/side_pusher.hpp"

#include "platform/scene/contact.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shapes/side_registration.hpp"

namespace st {

void SidePusher::visit(FieldVisitor& v) {
    v.field("hit_audio", hit_audio);
    v.field("force", force);
    v.field("pushing", pushing);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("doneOnce", doneOnce);
    v.field("audioSource", audioSource);
    v.field("push_audio_played", push_audio_played);
    v.method("pushed", this, &SidePusher::pushed);
}

void SidePusher::start() {
    const FoundPlayer player = find_player(scene());
    playerObject = SceneRef(player.object);
    playerController = player.controller;
    if (player.controller) register_side(*player.controller, object());
    audioSource = object().get<AudioSource>();
    body_ = object().get<Rigidbody>();
}

void SidePusher::onCollisionEnter(const Collision& collision) {
    // Without a player the side ignores every touch, its sound included.
    if (!playerObject.alive()) return;
    if (collision.other.get() == playerObject.get()) pushed();
    if (AudioSource* source = audioSource.get(); source && !push_audio_played) {
        push_audio_played = true;
        source->play(hit_audio);
    }
}

void SidePusher::update() {
    // An impulse per rendered frame, not scaled by the frame time; none while the game stands
    // still, or the pushes would pile up and burst out when it goes on.
    if (!pushing || delta_time() <= 0) return;
    if (Rigidbody* body = body_.get()) body->AddForce(object().up() * force, ForceMode::Impulse);
}

void SidePusher::pushed() {
    pushing = true;
    PlayerController* player = playerController.get();
    if (!player || doneOnce) return;
    doneOnce = true;
    player->sides_done += 1;
}

}  // namespace st
