/*
 * Carries one throw from the impulse to the score and the pin robot's reload. ThrowBall() pushes
 * the ball and starts the reload timer, while the first collision with a pin separately starts the
 * timer for the count. The results leave as fields set on the player and on the bowling game, both
 * looked up in start(), which has to run before a throw for them to be reached.
 */
#include "missions/bowling/bowling_ball_controller.hpp"

#include <cmath>

#include "input/player_controller_stick.hpp"
#include "missions/bowling/mission_bowling_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/contact.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {

bool kegle_down(const glm::vec3& euler_degrees) {
    const float x = normalize_degrees(euler_degrees.x);
    const float y = normalize_degrees(euler_degrees.y);
    // A difference of exactly 70 still counts as standing: with y at 335, an x normalized to 200
    // is standing and one of 190, 80 off, is down.
    return std::abs(x - 270.0f) > 70.0f || std::abs(y - 335.0f) > 70.0f;
}

void BowlingBallController::visit(FieldVisitor& v) {
    v.field("force", force);
    v.field("throw_ball_audio", throw_ball_audio);
    v.field("bowling_hit_audio", bowling_hit_audio);
    v.field("playerObject", playerObject);
    v.field("playerController", playerController);
    v.field("playerControllerStick", playerControllerStick);
    v.field("missionBowlingObject", missionBowlingObject);
    v.field("missionBowlingController", missionBowlingController);
    v.field("audioSource", audioSource);
    v.field("collision_audio_played", collision_audio_played);
}

void BowlingBallController::start() {
    SceneObject* player = scene().find_with_tag("Player");
    playerObject = SceneRef(player);
    playerController = player ? player->get<PlayerController>() : nullptr;
    playerControllerStick = player ? player->get<PlayerControllerStick>() : nullptr;
    SceneObject* game = scene().find_with_tag("missionBowling");
    missionBowlingObject = SceneRef(game);
    missionBowlingController = game ? game->get<MissionBowlingController>() : nullptr;
    audioSource = object().get<AudioSource>();
}

void BowlingBallController::ThrowBall(SceneObject& cameraShooter) {
    if (Rigidbody* body = object().get<Rigidbody>()) body->AddForce(force * cameraShooter.forward(), ForceMode::Impulse);
    if (PlayerController* pc = playerController.get()) pc->autopilotBowling = true;
    // Runs from the throw, hit or miss, so the count, 3 s after the first touch, comes before the
    // reload only if that touch falls within 7 s of the throw.
    start_routine(BowlingSpawner(static_cast<float>(reload_delay_s)));
    if (AudioSource* source = audioSource.get()) source->play(throw_ball_audio);
}

Routine BowlingBallController::BowlingSpawner(float duration) {
    co_await wait_seconds(duration);
    if (MissionBowlingController* game = missionBowlingController.get()) game->liftDown = true;
}

void BowlingBallController::onCollisionEnter(const Collision& collision) {
    // Only the first touch of a pin counts; every later collision is ignored.
    if (collision_audio_played) return;
    const SceneObject* other = collision.other.get();
    if (!other || other->tag() != pin_tag) return;
    // Nothing here clears this again, so one ball starts at most one count.
    collision_audio_played = true;
    if (AudioSource* source = audioSource.get()) source->play(bowling_hit_audio);
    start_routine(ScoreCounter(static_cast<float>(count_delay_s)));
}

Routine BowlingBallController::ScoreCounter(float duration) {
    int score = 0;
    co_await wait_seconds(duration);
    // Every pin in the city counts, whichever robot holds it.
    for (SceneObject* pin : scene().find_all_with_tag(pin_tag))
        if (kegle_down(pin->euler_angles())) ++score;
    // Shown even when the score is 0, after a touch that felled nothing; a ball that touches no
    // pin does not get here.
    if (PlayerController* pc = playerController.get()) {
        pc->bowlingScoreShow = true;
        pc->bowlingScore = score;
    }
}

}  // namespace st
