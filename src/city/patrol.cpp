/*
 * Two loops share this walker. The frame update watches the agent's remaining distance and sends
 * it on to the next waypoint, while the physics step looks for the player and decides on a remark.
 * The collision_audio_played flag joins the physics step to the routine that later clears it.
 */
#include "city/patrol.hpp"

#include <glm/geometric.hpp>

#include "city/walker_rules.hpp"
#include "platform/audio/audio.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void Patrol::visit(FieldVisitor& v) {
    v.field("points", points);
    v.field("collision_audio", collision_audio);
    v.field("destPoint", destPoint);
    v.field("agent", agent);
    v.field("playerObject", playerObject);
    v.field("collision_audio_played", collision_audio_played);
    v.field("audioSource", audioSource);
    v.method("GotoNextPoint", this, &Patrol::GotoNextPoint);
    v.method("delay_reset_collision_audio", this, &Patrol::delay_reset_collision_audio);
}

void Patrol::start() {
    agent = object().get<NavMeshAgent>();
    audioSource = object().get<AudioSource>();
    if (agent) agent->autoBraking = false;
    // The first goal is set here; later ones come from update as each waypoint is neared.
    GotoNextPoint();
}

void Patrol::update() {
    if (agent && agent->remainingDistance() < next_point_within_units) GotoNextPoint();
}

void Patrol::fixedUpdate() {
    playerObject = scene().find_with_tag("Player");
    const SceneObject* player = playerObject.get();
    if (!player) return;
    if (glm::distance(object().position(), player->position()) >= remark_within_units || collision_audio_played) return;
    if (!face_each_other(object(), *player)) return;
    // Set only after both the distance and facing tests pass, so a player who walks by with their
    // back turned does not use up the remark. Later physics steps then stop at the flag until the
    // routine clears it.
    collision_audio_played = true;
    AudioSource* source = audioSource.get();
    if (!source || collision_audio.empty()) return;
    if (const AudioClipRef* clip = pick_clip(*scene().services().random, collision_audio)) source->play(*clip);
    start_routine(delay_reset_collision_audio(remark_rest_s));
}

void Patrol::GotoNextPoint() { go_to_next_point(agent.get(), points, destPoint); }

Routine Patrol::delay_reset_collision_audio(float duration) {
    co_await wait_seconds(duration);
    collision_audio_played = false;
}

}  // namespace st
