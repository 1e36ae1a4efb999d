/*
 * A touch between two marbles of equal gulaColor goes from onCollisionEnter() to explode_with(),
 * which runs on one marble and acts for both. It marks the pair, settles whether the match is won,
 * then spawns the effects and schedules the removals. Both marbles stay in the scene for a moment
 * after that, so it is the exploding flag that keeps them out of further pairs.
 */
#include "missions/marbles/gula_mover.hpp"

#include "missions/marbles/mission_gulot_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {
namespace {

glm::vec3 body_position(const SceneObject& marble) {
    const Rigidbody* body = marble.get<Rigidbody>();
    return body ? body->worldCenterOfMass() : marble.position();
}

}  // namespace

void GulaMover::visit(FieldVisitor& v) {
    v.field("throw_ball_audio", throw_ball_audio);
    v.field("gulot_hit_audio", gulot_hit_audio);
    v.field("explosion_audio", explosion_audio);
    v.field("gulaColor", gulaColor);
    v.field("explosion", explosion);
    v.field("force", force);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("audioSource", audioSource);
    v.field("exploding", exploding);
    v.method("setColor", this, &GulaMover::setColor);
}

void GulaMover::start() {
    // Replaces a force read in through visit() earlier, so throws after this point start from 5.
    force = 5;
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = player ? player->get<PlayerController>() : nullptr;
    audioSource = object().get<AudioSource>();
}

void GulaMover::fixedUpdate() {
    if (object().position().y < lost_below_y) scene().destroy(object());
}

// An impulse changes the speed at once by force divided by mass: 5 on a body of mass 1 adds 5
// units per second.
void GulaMover::ThrowBall(SceneObject* cameraShooter) {
    if (cameraShooter)
        if (Rigidbody* body = object().get<Rigidbody>()) body->AddForce(force * cameraShooter->forward(), ForceMode::Impulse);
    if (AudioSource* source = audioSource.get()) source->play(throw_ball_audio);
}

void GulaMover::onCollisionEnter(const Collision& collision) {
    SceneObject* other_object = collision.other.get();
    if (!other_object || other_object->tag() != marble_tag) return;
    GulaMover* other = other_object->get<GulaMover>();
    if (!other || other->gulaColor != gulaColor) return;
    // Both marbles of a pair hear the touch, and they may touch again while they burst: the
    // first call sets the pair off, once.
    if (exploding || other->exploding) return;
    explode_with(*other);
}

void GulaMover::explode_with(GulaMover& other) {
    exploding = true;
    other.exploding = true;
    // The pair itself still counts: a pair with nothing else left wins.
    SceneObject* game_object = scene().find_with_tag("missionGulot");
    MissionGulotController* game = game_object ? game_object->get<MissionGulotController>() : nullptr;
    PlayerController* pc = playerController.get();
    // The count must be taken before the removals below. With one other marble left it is 3 and
    // the match goes on; with the pair alone it is 2 and the match is won.
    if (game && game->gulotExists() <= 2) {
        if (pc) {
            pc->enableMainCamera();
            pc->autopilotGulot = true;
            pc->destroyCameraGulotShooter();
        }
        // This flag stops the controller from bringing new marbles and makes its fixedUpdate()
        // play the winning sound; match_over lets a later visit to the spot start a new match.
        game->gameOverMessageButtonAppear = true;
        game->match_over = true;
        game->show_outcome(MissionGulotController::Outcome::Won);
    }
    if (AudioSource* source = audioSource.get()) source->play(explosion_audio);
    for (const SceneObject* marble : {&object(), &other.object()}) {
        SceneObject* effect = scene().spawn(explosion, body_position(*marble), glm::quat(1, 0, 0, 0), &object());
        if (effect) scene().destroy_after(effect->ref(), explosion_life_s);
    }
    // The explosion sound plays from this marble's own AudioSource, so removing the marble at once
    // would take the source away with it.
    scene().destroy_after(other.object().ref(), burst_delay_s);
    scene().destroy_after(object().ref(), burst_delay_s);
}

}  // namespace st
