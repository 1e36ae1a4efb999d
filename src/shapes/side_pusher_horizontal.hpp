// A pushable side: the flat figure of a sphere, cylinder, cone or torus mission. The player walks
// into it; from then on an impulse along its own forward direction every frame keeps it spinning
// about the hinge the mission's scene gives it. The first push counts the shape, puts the player
// on autopilot (he backs away to watch) and takes the push caption away. It sounds at every touch
// of the player.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/component.hpp"

namespace st {

class PlayerController;
class PlayerControllerStick;

class SidePusherHorizontal final : public Component {
    ST_COMPONENT(SidePusherHorizontal)
public:
    AudioClipRef hit_audio;     // scene setting: played at every collision with the player
    float force = 0;            // scene setting: N·s added along its forward direction each frame while pushing
    bool pushing = false;       // once true it stays true
    SceneRef playerObject;      // the object tagged "Player", found at creation
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    bool doneOnce = false;      // counted in sides_done
    ComponentRef<AudioSource> audioSource;  // its own, may be absent

    void visit(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void update() override;

    /// Sets the figure spinning; the first time, counts it and sends the player back to watch.
    void pushed();

private:
    ComponentRef<Rigidbody> body_;
};

}  // namespace st
