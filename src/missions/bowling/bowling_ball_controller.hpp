// The bowling ball: thrown along the shooter camera's view, it walks the player back from the
// spot, counts the fallen pins 3 s after it first touches one and hands the score to the HUD, and
// 10 s after the throw sends the pin robot down for a reload.
#pragma once
#include <glm/vec3.hpp>

#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"

namespace st {

class MissionBowlingController;
class PlayerController;
class PlayerControllerStick;

class BowlingBallController final : public Component {
    ST_COMPONENT(BowlingBallController)
public:
    static constexpr const char* ball_tag = "missionBowlingBall";
    static constexpr const char* pin_tag = "BowlingKegle";
    static constexpr double count_delay_s = 3;    // from the first touch of a pin to the count
    static constexpr double reload_delay_s = 10;  // from the throw to the robot's descent

    // Scene settings.
    float force = 0;                    // N s, the size of the throwing impulse
    AudioClipRef throw_ball_audio;      // at the throw
    AudioClipRef bowling_hit_audio;     // at the first touch of a pin

    // State.
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    SceneRef missionBowlingObject;
    ComponentRef<MissionBowlingController> missionBowlingController;
    ComponentRef<AudioSource> audioSource;
    bool collision_audio_played = false;  // the ball has touched a pin

    void visit(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;

    /// Throws the ball along `cameraShooter`'s forward direction, in world axes.
    void ThrowBall(SceneObject& cameraShooter);
    /// Counts the pins down `duration` seconds from now and shows the score.
    Routine ScoreCounter(float duration);
    /// Sends the robot down `duration` seconds from now.
    Routine BowlingSpawner(float duration);
};

/// Whether a pin whose rotation reads these Euler angles (degrees) is down: more than 70 degrees
/// off a standing pin's (270, 335, any) in x, or else in y.
bool kegle_down(const glm::vec3& euler_degrees);

}  // namespace st
