// The player's side of the shape missions: the pushing animation in the push zones, the take
// button and the lift tip near the sides of a net, and the two spoken tips' timing.
#include <algorithm>
#include <glm/geometric.hpp>
#include <string_view>

#include "input/player_controller_stick.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"

namespace st {
namespace {

constexpr float take_reach_units = 2.0f;  // a side nearer than this can be lifted
constexpr float stop_pushing_after_s = 0.2f;

bool is_push_zone(std::string_view tag) {
    return tag == "PushCircleSphere" || tag == "PushCircleTorus" || tag == "PushTriangleCone";
}

}  // namespace

void PlayerController::onTriggerEnter(SceneObject& other) {
    if (!is_push_zone(other.tag())) return;
    if (Animator* a = anim.get()) a->SetBool("Pushing_b", true);
}

void PlayerController::onTriggerExit(SceneObject& /*other*/) {
    // Any trigger, and never cancelled by entering another zone meanwhile.
    start_routine(delayed_stop_pushing(stop_pushing_after_s));
}

Routine PlayerController::delayed_stop_pushing(float duration) {
    co_await wait_seconds(duration);
    if (Animator* a = anim.get()) a->SetBool("Pushing_b", false);
}

Routine PlayerController::start_delayed_tip_push_audio(float duration) {
    co_await wait_seconds(duration);
    play_voice(tip_push_audio, tip_push_audio_iw);
}

void PlayerController::fixedUpdate() {
    if (current_mission < 4 || current_mission > 6) return;
    // With no side registered (the find missions after the pyramid and the prism) the button is
    // left to whoever else offers it.
    if (pushSphereNum <= 0) return;
    const glm::vec3 me = object().position();
    const int count = std::min<int>(pushSphereNum, static_cast<int>(pushSphere.size()));
    bool near = false;
    for (int k = 0; k < count; ++k) {
        const SceneObject* side = pushSphere[static_cast<size_t>(k)].get();
        if (!side || glm::distance(me, side->position()) >= take_reach_units) continue;
        if (!tip_lift_side_audio_played) {
            tip_lift_side_audio_played = true;
            play_voice(tip_lift_side_audio, tip_lift_side_audio_iw);
        }
        near = true;
    }
    if (PlayerControllerStick* stick = playerControllerStick.get()) stick->enableTakeButton(near);
}

}  // namespace st
