// A liftable side of a pyramid, prism or cube net: the take action or the player walking into it
// lifts it, and from then on an impulse along its own up direction every frame folds it up about
// the hinge the mission's scene gives it. It counts itself once towards the shape, and sounds
// once, on its first touch with anything.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/component.hpp"
#include "player/take_targets.hpp"

namespace st {

class PlayerController;

class SidePusher final : public Component, public LiftableSide {
    ST_COMPONENT(SidePusher)
public:
    AudioClipRef hit_audio;     // scene setting: played on the side's first collision
    float force = 0;            // scene setting: N·s added along its up direction each frame while pushing
    bool pushing = false;       // once true it stays true
    SceneRef playerObject;      // the object tagged "Player", found at creation
    ComponentRef<PlayerController> playerController;
    bool doneOnce = false;      // counted in sides_done
    ComponentRef<AudioSource> audioSource;  // its own, may be absent
    bool push_audio_played = false;

    void visit(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void update() override;

    /// Lifts the side: driven from now on, and counted the first time.
    void pushed() override;

private:
    ComponentRef<Rigidbody> body_;
};

}  // namespace st
