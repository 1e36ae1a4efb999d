// A plainer walker, without animation or language: walks its circuit of waypoints on the
// navigation mesh and makes a remark when the player comes face to face with it within 5 units,
// then none for 2 s.
#pragma once
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class AudioSource;
class NavMeshAgent;

class Patrol final : public Component {
    ST_COMPONENT(Patrol)
public:
    static constexpr float remark_within_units = 5.0f;
    static constexpr float next_point_within_units = 0.5f;
    static constexpr float remark_rest_s = 2.0f;

    // Scene settings.
    std::vector<SceneRef> points;               // the circuit, in order, then again
    std::vector<AudioClipRef> collision_audio;  // the face-to-face remarks (English)

    // State.
    int destPoint = 0;
    ComponentRef<NavMeshAgent> agent;
    SceneRef playerObject;                // looked up again every physics step
    bool collision_audio_played = false;  // for 2 s after a remark
    ComponentRef<AudioSource> audioSource;

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    void GotoNextPoint();
    Routine delay_reset_collision_audio(float duration);
};

}  // namespace st
