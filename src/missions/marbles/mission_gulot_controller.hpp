// The marbles game at the beach: three target marbles of random colours sit on a sloping board,
// and from the throwing spot the child throws marbles of random colours at them with the take
// action. Two marbles of one colour that touch explode; the game is won when a pair explodes with
// no other marble left. A marble falling into the sea below (the lose trigger) ends the turn. The
// game stays in the city once reached; each visit after a match is over starts a new one.
#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"
#include "player/take_targets.hpp"

namespace st {

class Camera;
class GameController;
class GulotGameOver;
class PlayerController;
class PlayerControllerStick;

class MissionGulotController final : public Component, public TakeActionTarget {
    ST_COMPONENT(MissionGulotController)
public:
    /// Where the player's marbles wait to be thrown (their templates stand there).
    static constexpr glm::vec3 start_point{29.63f, 1.7f, -72.22f};
    /// Where the three targets are placed, in the order gula1, gula2, gula3.
    static constexpr glm::vec3 target_places[3] = {
        {38.032f, 4.298f, -71.734f}, {37.67f, 3.35f, -76.0f}, {35.73f, 2.54f, -78.69f}};
    static constexpr int colour_count = 4;
    static constexpr float spot_reach = 2;       // the throwing spot, units
    static constexpr float spot_near = 5;        // a match is set up, and the buttons written, this near
    static constexpr float waiting_reach = 1;    // a marble this near the start point waits there
    static constexpr double next_marble_s = 3.5; // from a throw to the next marble
    static constexpr double outcome_shown_s = 4; // the won or lost text stays this long

    enum class Outcome { None, Won, Lost };

    // Scene settings.
    TemplateRef cameraGulotShooter;                  // the shooter camera
    std::vector<TemplateRef> object_gulot_spawner;   // the marble of colour k at entry k (0..3)
    SceneRef missionActionPlayerPlace;               // the throwing spot
    TemplateRef missionGulotTitle;                   // holds a text tagged "TitleMissionGulotText"
    std::vector<SceneRef> gula_biyach;               // the player's marbles; its length is how many a match gives
    AudioClipRef new_mission_gulot_goal_audio, new_mission_gulot_won_audio;
    AudioClipRef new_mission_gulot_goal_audio_iw, new_mission_gulot_won_audio_iw;
    std::vector<std::string> gameOverWonText, gameOverLostText;  // by locale; Hebrew in visual order
    std::string NewMissionGulotTitle_iw;

    // State.
    bool game_started = false;              // the match is set up
    int gulot_biyach = 0;                   // the player's marbles spawned in this match
    bool gameOverMessageButtonAppear = false;  // the game is won
    bool switchToShooterCamera = false;     // a shooter camera was set for this visit to the spot
    SceneRef missionGulotTitleObject, playerObject;
    SceneRef gula1, gula2, gula3;
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    bool playerControllerAutopilotOneShot = false;
    bool game_over_audio_played = false;
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;
    ComponentRef<AudioSource> audioSource;
    bool match_over = false;                // won, or no marble left to throw: the next visit starts a new match

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onGUI() override;

    /// Spawns the player's next marble at the start point, unless the game is won, the match has
    /// no marble left, or one of the player's marbles still waits there.
    void next_gula();
    /// Brings the next marble 3.5 s from now (unless the game is won).
    void SpawnGula();
    Routine start_delayed_next_gula(float seconds);
    /// The marble the take action throws: the one of the player's waiting at the start point, or
    /// else the one spawned last (maybe thrown already, maybe gone); nullptr before the first.
    SceneObject* getGulaBiyach() const;
    /// The player's marbles of this match and the three targets that are still there.
    int gulotExists() const;
    /// Shows the won or lost text, centred, for a few seconds.
    void show_outcome(Outcome outcome);
    Outcome outcome_shown() const;
    /// Within 2 units of the spot: throws the waiting marble along the shooter camera.
    void onTake(PlayerController& player) override;

private:
    void find_player();
    void set_up_match();
    void spawn3();
    void destroy_gulot_biyach();
    SceneObject* marble_waiting_at_start() const;
    /// At the spot with nothing to throw and nothing coming: the next marble, or the match is over.
    void keep_the_turn_going(PlayerController& pc);
    void play(const AudioClipRef& english, const AudioClipRef& hebrew);
    GulotGameOver* lose_trigger() const;

    double last_throw_s_ = -1e9;
    bool left_since_over_ = false;  // the player went 5 units or more away since the match ended
    Outcome outcome_ = Outcome::None;
    double outcome_until_s_ = 0;
    GuiContent outcome_content_;
};

}  // namespace st
