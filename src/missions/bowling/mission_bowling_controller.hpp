// The bowling game in the city: a pin robot rises out of the ground at the far end of the alley,
// a ball appears at the near end, and at the throwing spot the view switches to a shooter camera
// the child aims with; the take action throws the ball. Ten seconds after a throw the robot sinks,
// is replaced by a fresh one and rises again, so the child may bowl again and again. The game has
// no end of its own and stays in the city once reached.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"
#include "player/take_targets.hpp"

namespace st {

class GameController;
class PlayerController;
class PlayerControllerStick;
class Rigidbody;

class MissionBowlingController final : public Component, public TakeActionTarget {
    ST_COMPONENT(MissionBowlingController)
public:
    static constexpr float top_height = 0.4f;      // the robot's rise ends here (world y)
    static constexpr float bottom_height = -2.5f;  // below this a sinking robot is replaced
    static constexpr float spot_reach = 2;         // the throwing spot, in units
    static constexpr float spot_near = 5;          // near the spot the take button goes off and the camera button on
    static constexpr double settle_s = 0.25;       // the pins are let go this long after the robot stops

    // Scene settings.
    SceneRef missionActionPlayerPlace;  // the throwing spot
    TemplateRef keglesRobotObject;      // the pin robot; its pins are tagged "BowlingKegle"
    TemplateRef bowlingBallObject;      // the ball, tagged "missionBowlingBall"
    TemplateRef cameraAtBowlingObject;  // the shooter camera
    float liftSpeed = 1;                // the robot's speed, units per second
    AudioClipRef tip_throw_ball_audio, tip_throw_ball_audio_iw;
    AudioClipRef reload_audio;          // the robot's motor

    // State.
    SceneRef keglesRobotCopy, bowlingBallCopy;
    bool liftUp = true;                 // rising
    bool liftDown = false;              // sinking; set by the ball 10 s after its throw
    bool switchToShooterCamera = false; // a shooter camera was set for this visit to the spot
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    int tip_throw_ball_audio_played_number = 0;
    bool reload_up_played = false, reload_down_played = false;
    ComponentRef<AudioSource> audioSource;
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// Takes the pin robot and the ball out of the city (before the game itself goes).
    void destroyKeglesRobot();
    /// At the spot, with a ball and a live shooter camera: throws the ball along the camera and
    /// starts the player's zoom down the alley.
    void onTake(PlayerController& player) override;

private:
    void find_player();
    /// The robot carries its pins held still while it moves, and lets them go once it stands.
    void hold_pins(bool held);
    void spawn_robot();
    void play(const AudioClipRef& clip);
    /// The view goes back to the player's camera: the child left the spot while aiming.
    void give_view_back(PlayerController& player);

    bool pins_held_ = true;
    // The physics carries on a stopped lift's motion for a few steps: pins let go at once would
    // be tossed by it.
    double release_pins_at_s_ = 0;
};

}  // namespace st
