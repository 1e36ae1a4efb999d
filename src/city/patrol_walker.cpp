/*
 * Movement and reactions run in separate loops. The frame update refreshes the locale and the
 * player reference, feeds the animator and the head, and moves on to the next waypoint. The
 * physics step uses that player reference to decide on waving, greeting and bump remarks. Timed
 * routines carry each reaction onwards, and the flags they set and clear are what stop the physics
 * step from starting the same reaction again.
 */
#include "city/patrol_walker.hpp"

#include <glm/geometric.hpp>

#include "city/look_at.hpp"
#include "city/walker_rules.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

void PatrolWalker::visit(FieldVisitor& v) {
    v.field("points", points);
    v.field("hello_audio", hello_audio);
    v.field("hello_audio_iw", hello_audio_iw);
    v.field("lowPitch", lowPitch);
    v.field("hiPitch", hiPitch);
    v.field("collision_audio", collision_audio);
    v.field("collision_audio_iw", collision_audio_iw);
    v.field("destPoint", destPoint);
    v.field("agent", agent);
    v.field("anim", anim);
    v.field("lookAt", lookAt);
    v.field("playerObject", playerObject);
    v.field("waved_hand", waved_hand);
    v.field("collision_audio_played", collision_audio_played);
    v.field("audioSource", audioSource);
    v.field("locale", locale);
    v.field("gameControllerObject", gameControllerObject);
    v.field("gameController", gameController);
    v.field("greeting_pending", greeting_pending);
    v.method("GotoNextPoint", this, &PatrolWalker::GotoNextPoint);
    v.method("delay_set_waved_hand", this, &PatrolWalker::delay_set_waved_hand);
    v.method("delay_reset_waved_hand", this, &PatrolWalker::delay_reset_waved_hand);
    v.method("delay_reset_collision_audio", this, &PatrolWalker::delay_reset_collision_audio);
}

void PatrolWalker::start() {
    locale = apply_locale_rule(scene(), language);
    find_game_shell(scene(), gameControllerObject, gameController);
    agent = object().get<NavMeshAgent>();
    anim = object().get<Animator>();
    lookAt = object().get<LookAt>();
    audioSource = object().get<AudioSource>();
    // With either bound at zero or below, as by default, no pitch is drawn and the source keeps
    // its own.
    if (lowPitch > 0 && hiPitch > 0 && audioSource)
        audioSource->set_pitch(scene().services().random->range(lowPitch, hiPitch));
    if (agent) agent->autoBraking = false;
    GotoNextPoint();
}

void PatrolWalker::update() {
    // The locale is read again each frame, so a change of language reaches the next clip; the
    // current value is passed along with the controller.
    locale = game_locale(gameController.get(), locale);
    playerObject = scene().find_with_tag("Player");
    NavMeshAgent* walker = agent.get();
    if (!walker) return;
    if (Animator* a = anim.get()) a->SetFloat("Speed_f", glm::length(walker->velocity()));
    if (LookAt* head = lookAt.get()) head->lookAtTargetPosition = walker->steeringTarget() + object().forward();
    if (walker->remainingDistance() < next_point_within_units) GotoNextPoint();
}

void PatrolWalker::fixedUpdate() {
    const SceneObject* player = playerObject.get();
    if (!player) return;
    const float d = glm::distance(object().position(), player->position());
    Animator* a = anim.get();
    // The else belongs to this outer test, not to the facing test. A player 8 units away who turns
    // aside leaves Wave_b as it was; it is cleared once they are 10 units away or the greeting is
    // marked.
    if (d < greet_within_units && !waved_hand) {
        if (face_each_other(object(), *player)) {
            if (a) a->SetBool("Wave_b", true);
            if (!greeting_pending) {
                // Set before the routine starts, because the routine is what clears it again.
                greeting_pending = true;
                start_routine(delay_set_waved_hand(wave_before_greeted_s));
            }
        }
    } else if (a) {
        a->SetBool("Wave_b", false);
    }
    // Tested apart from the greeting, so at 1 unit one physics step can start both a greeting and
    // a bump remark.
    if (d < bump_within_units && !collision_audio_played) {
        collision_audio_played = true;
        if (audioSource && !collision_audio.empty()) {
            say(in_locale(collision_audio, collision_audio_iw));
            start_routine(delay_reset_collision_audio(bump_rest_s));
        }
    }
}

void PatrolWalker::onActiveChanged(bool active_in_hierarchy) {
    // The routine that would have cleared this flag is gone by then; left set, it would keep a
    // reactivated walker from ever starting another greeting.
    if (!active_in_hierarchy) greeting_pending = false;
}

void PatrolWalker::GotoNextPoint() { go_to_next_point(agent.get(), points, destPoint); }

Routine PatrolWalker::delay_set_waved_hand(float duration) {
    // The hello comes before the first wait, so it sounds as the wave begins. Counted from there,
    // the greeting is marked at 1.5 s and the next one becomes possible at 61.5 s.
    if (audioSource && !hello_audio.empty()) say(in_locale(hello_audio, hello_audio_iw));
    co_await wait_seconds(duration);
    // No wait separates these two changes, so the physics step cannot find both flags clear and
    // begin a second greeting in between.
    waved_hand = true;
    greeting_pending = false;
    start_routine(delay_reset_waved_hand(greeted_rest_s));
}

Routine PatrolWalker::delay_reset_waved_hand(float duration) {
    co_await wait_seconds(duration);
    waved_hand = false;
}

Routine PatrolWalker::delay_reset_collision_audio(float duration) {
    co_await wait_seconds(duration);
    collision_audio_played = false;
}

const std::vector<AudioClipRef>& PatrolWalker::in_locale(const std::vector<AudioClipRef>& english,
                                                         const std::vector<AudioClipRef>& hebrew) const {
    // Returns a reference to one of the caller's lists, so nothing is copied and the result is
    // valid only as long as that list.
    return locale == locale_hebrew ? hebrew : english;
}

void PatrolWalker::say(const std::vector<AudioClipRef>& clips) {
    AudioSource* source = audioSource.get();
    if (!source) return;
    // The draw can come back null, in which case nothing is played.
    if (const AudioClipRef* clip = pick_clip(*scene().services().random, clips)) source->play(*clip);
}

}  // namespace st
