// An animated pedestrian: walks its circuit of waypoints on the navigation mesh, turns its head
// along its path, waves and says hello (in the game's language) when the player comes towards it,
// and says something when it bumps into the player. Each walker speaks at its own pitch, drawn
// once at its creation.
//
// The greeting: while the player is within 10 units and the two face each other, the walker
// waves and starts one greeting (a clip drawn at random); 1.5 s later the greeting is marked and
// the wave stops, and for 60 s after that the walker neither waves nor greets. The bump: within
// 1.05 units it says one remark, and no other for 2 s.
#pragma once
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"

namespace st {

class Animator;
class AudioSource;
class GameController;
class LookAt;
class NavMeshAgent;

class PatrolWalker final : public Component {
    ST_COMPONENT(PatrolWalker)
public:
    static constexpr float greet_within_units = 10.0f;
    static constexpr float bump_within_units = 1.05f;
    static constexpr float next_point_within_units = 0.5f;
    static constexpr float wave_before_greeted_s = 1.5f;
    static constexpr float greeted_rest_s = 60.0f;
    static constexpr float bump_rest_s = 2.0f;

    // Scene settings.
    std::vector<SceneRef> points;                              // the circuit, in order, then again
    std::vector<AudioClipRef> hello_audio, hello_audio_iw;     // greetings, English and Hebrew
    float lowPitch = 0, hiPitch = 0;                           // the voice's pitch is drawn between them
    std::vector<AudioClipRef> collision_audio, collision_audio_iw;  // bump remarks

    // State.
    int destPoint = 0;                    // the waypoint to head for next
    ComponentRef<NavMeshAgent> agent;
    ComponentRef<Animator> anim;          // may be missing: then nothing waves
    ComponentRef<LookAt> lookAt;          // may be missing: then the head does not turn
    SceneRef playerObject;                // looked up again every frame
    bool waved_hand = false;              // from 1.5 s after a greeting starts until 60 s after that
    bool collision_audio_played = false;  // for 2 s after a bump remark
    ComponentRef<AudioSource> audioSource;
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;
    /// A greeting is under way and not marked yet: while it is, no other one starts (otherwise
    /// every physics step of the 1.5 s would restart the clip, and the sound would stutter).
    bool greeting_pending = false;

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    /// Deactivating the walker ends its routines: a greeting under way is dropped with them.
    void onActiveChanged(bool active_in_hierarchy) override;

    void GotoNextPoint();
    Routine delay_set_waved_hand(float duration);
    Routine delay_reset_waved_hand(float duration);
    Routine delay_reset_collision_audio(float duration);

private:
    /// The list of the game's language: the Hebrew one in Hebrew, else the English one.
    const std::vector<AudioClipRef>& in_locale(const std::vector<AudioClipRef>& english,
                                               const std::vector<AudioClipRef>& hebrew) const;
    /// Plays a clip drawn from `clips` on the walker's source; nothing when the list is empty.
    void say(const std::vector<AudioClipRef>& clips);
};

}  // namespace st
