// The lose trigger of the marbles game: the sea under the board. A marble that falls in ends the
// child's turn (the shooter camera goes, the view returns to the player's camera) and sinks; the
// first time in a match the loss is spoken, shown, and the child is walked out of the spot. A
// loss does not end the match: new marbles keep coming and a later win is still possible.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"

namespace st {

class GameController;
class MissionGulotController;
class PlayerController;
class PlayerControllerStick;

class GulotGameOver final : public Component {
    ST_COMPONENT(GulotGameOver)
public:
    static constexpr double sink_s = 1;  // a marble in the sea is gone this long after it fell in

    // Scene settings.
    SceneRef missionActionPlayerPlace;
    AudioClipRef mission_action_gulot_lost, mission_action_gulot_lost_iw;

    // State.
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    bool gameOverMessageButtonAppear = false;  // a turn was lost
    SceneRef missionGulot;
    ComponentRef<MissionGulotController> gulotController;
    bool playerControllerAutopilotOneShot = false;  // the walk-out after the loss was asked for
    bool game_over_audio_played = false;
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;
    ComponentRef<AudioSource> audioSource;

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(SceneObject& other) override;
    void update() override;

    /// A new match: the next loss is spoken and walked out of again.
    void rearm();
};

}  // namespace st
