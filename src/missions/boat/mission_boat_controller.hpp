// The boat lift at the south beach: two buttons raise the lift slowly or lower it quickly, with a
// sound; the water of the lock follows the lift, so the boat floats up to the canal, whose
// current carries it on. Once the boat is within 10 units of its end point the game is won: a
// sailing boat takes its place, applause plays, and 2 s later the next avatar is unlocked and the
// next mission starts. The task is spoken the first time the player comes near the buttons.
//
// Lowering the lift all the way removes it; a new lift then stands at its bottom position, so no
// sequence of presses can leave the boat with no way up. The take button is offered only near
// the buttons (and switched off once on the way out), so the lift never takes it from another
// game elsewhere in the city.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"
#include "player/take_targets.hpp"

namespace st {

class GameController;
class PlayerController;
class PlayerControllerStick;

class MissionBoatController final : public Component, public TakeActionTarget {
    ST_COMPONENT(MissionBoatController)
public:
    static constexpr float button_reach_units = 3.5f;   // a take this near a button works it
    static constexpr float description_within_units = 20.0f;
    static constexpr float arrival_within_units = 10.0f;
    static constexpr float unlock_after_s = 2.0f;

    // Scene settings.
    SceneRef ButtonUp, ButtonDown;
    SceneRef Construction;            // the lift; replaced by a new one at the bottom once removed
    SceneRef Boat, EndPoint;
    TemplateRef BoatSaling;           // the sailing boat shown at the finish, spawned where it stands
    TemplateRef constructionAtBottom; // the lift that stands at its bottom position after a removal
    AudioClipRef applause, moveUpDownAudio;
    AudioClipRef missionDescriptionAudio, missionDescriptionAudio_iw;

    // State.
    SceneRef playerObject;            // found again in every physics step
    float liftSpeed = 1;              // units per second
    float y_endUp = 4.5f;             // the lift rises while its height is below this
    float y_endDown = 2;              // ... and sinks while above this; at it, it is removed
    bool running = true;              // the boat has not arrived yet
    ComponentRef<AudioSource> audioSource;
    bool move_up_played = false, move_down_played = false;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    bool missionDescriptionPlayed = false;
    SceneRef BoatMovingObject;        // the boat, copied from Boat at creation
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;
    ComponentRef<PlayerController> playerController;

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// Raises the lift when the player is near the up button. The flags make a take run both
    /// checks, checkUp() then checkDown().
    void checkUp();
    /// Lowers the lift when the player is near the down button.
    void checkDown();
    void onTake(PlayerController& player) override;

    /// The lift is standing near enough to the player to offer the take button.
    bool player_near_buttons() const { return near_buttons_; }

private:
    void liftUp();
    void liftDown();
    /// One routine per accepted take; each moves the lift it started with, step by step, and
    /// ends at the limit or when that lift is gone.
    Routine up(float duration);
    Routine down(float duration);
    void checkFinish();
    Routine start_delayed_enable_next_avatar(float duration);
    /// Offers the take button while the player is near a button; switches it off once on the
    /// way out, and otherwise leaves it to the other games.
    void offer_take_button(bool near);
    void play_clip(const AudioClipRef& clip);

    bool near_buttons_ = false;
};

}  // namespace st
