// The game shell: plays the intro, spawns the player at one of nine spawn points, restores the
// saved avatar, keeps the football play in the city, dresses the avatar, unlocks avatars as
// missions are won, and holds the authoritative locale and the state of the main menu.
//
// The menu itself (the toggle column, its four panels, the parental gate and the grown-ups'
// corner) is drawn by the GUI pass in src/menu/: main_menu.cpp, parental_gate_gui.cpp and
// grown_ups_corner.cpp.
#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "menu/menu_layout.hpp"
#include "menu/parental_gate.hpp"
#include "platform/audio/audio.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"

namespace st {

class PlayerController;

class GameController final : public Component {
    ST_COMPONENT(GameController)
public:
    // Scene settings.
    TemplateRef player_orig;            // the player (PlayerController and PlayerControllerStick)
    TemplateRef intro;                  // shown for the first 7 seconds
    TextureRef levelChooserButton;      // not used by the game
    std::vector<TextureRef> levelButton, levelDisabledButton, levelImage, levelImageP;
    std::vector<TextureRef> avatarButton, avatarDisabledButton, avatarTexture;
    TextureRef languageChooserButton, helpControlsMapButtonIcon, helpControlsMapButton, helpControlsMapButton_iw;
    TemplateRef FootBallPlay;           // the football and its goal area
    std::vector<float> player_initial_x, player_initial_y, player_initial_z;  // the nine spawn points, set by the scene

    // State others read and write.
    SceneRef player;                            // the spawned player
    ComponentRef<PlayerController> playerController;
    bool levelChooserAppear = false, avatarChooserAppear = false, languageChooserAppear = false;
    bool controlHelpMapAppear = false, privaciPolicyAppear = false;
    // The on-screen texts, set by the scene from assets/texts/screen_texts.json; Hebrew in visual order.
    std::vector<std::string> mission_name, mission_name_landscape, mission_name_iw, mission_name_landscape_iw;
    float screenWidth = 0, screenHeight = 0;
    glm::vec3 pointMax{0.0f};
    int avatar = 0;          // the chosen avatar, 0..11
    int avatarReached = 0;   // the highest unlocked avatar, 0..12
    std::vector<std::string> avatar_name, avatar_name_iw;  // set by the scene, like the mission names
    ComponentRef<AudioSource> audioSource;  // the unlock sound
    SceneRef footBallPlay;                  // the football play in the city now
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;                         // 0 English, 1 Hebrew: authoritative for the whole game
    std::vector<std::string> languageText;  // each language named in itself, set by the scene
    GuiContent guiContent;                  // filled by every button of the menu before it is drawn

    // The privacy policy: a short page shipped with the game in each language. An address without
    // a scheme names a file under the game's assets folder ("privacy/privacy_en.html"), opened
    // as a file:// address; an http:// or https:// address is opened as it is; an empty one
    // opens nothing.
    std::string privacyPolicyAddress, privacyPolicyAddress_iw;
    std::string privacyPolicyText;          // the button, the same in both locales

    // The parental gate (src/menu/parental_gate.hpp), texts set by the scene: two-entry tables
    // are indexed by the locale, question lists come as an English list and its Hebrew twin.
    std::vector<std::string> gateTitle;         // "Ask a grown-up"
    std::vector<std::string> gatePrivacyTitle;  // what the gate opens: the privacy policy ...
    std::vector<std::string> gateCornerTitle;   // ... or the grown-ups' corner
    std::vector<std::string> gateQuestion, gateQuestion_iw;  // sums written out in words
    std::vector<int> gateAnswer;                // the sum of each question, two digits
    std::vector<std::string> closeText;         // a panel's close button

    // The grown-ups' corner, behind the gate, opened from a small button on the help map.
    std::vector<std::string> cornerButtonText;  // the small button on the help map
    std::vector<std::string> cornerStatText, cornerStatText_iw;        // shape missions, solids, shapes found, avatars
    std::vector<std::string> cornerSettingText, cornerSettingText_iw;  // captions, voice volume, reset progress
    std::vector<std::string> onOffText, onOffText_iw;                  // "On", "Off"
    std::vector<std::string> resetQuestionText;  // the confirmation of "reset progress"
    std::vector<std::string> resetYesNoText, resetYesNoText_iw;        // "Yes, start again", "No"
    // What the controls help map says beside each control (walk and turn, run, take, erase,
    // camera, pause, quit, then the titles): drawn into its two pictures at build time by
    // tools/menu_pictures; the game shows the pictures.
    std::vector<std::string> helpMapText, helpMapText_iw;

    bool gateAppear = false;          // the parental gate is up (gate says what for)
    bool cornerAppear = false;        // the grown-ups' corner is open
    bool resetQuestionAppear = false; // the corner asks whether to reset the progress
    ParentalGate gate;
    bool captionsOn = true;           // as "SETTING_captions" says; the HUD reads the key itself
    int voiceVolume = 100;            // "SETTING_voice_volume", percent: the player's voice lines

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onGUI() override;

    // Operations.
    Routine showIntroAndGo(float duration);
    void instantinateFootBallPlay();
    void setAvatar(int i);
    void enableNextAvatar();
    Routine flashAvatar(float duration);
    void cancelGUIs();
    int getLocale() const { return locale; }
    std::string GetLanguage() const;
    void set_voiceover();
    void saveGameState();
    void loadGameState();
    float textScale() const;

    // Beyond the four saved values: the grown-ups' corner.
    /// Turns the captions on or off and stores it ("SETTING_captions").
    void setCaptions(bool on);
    /// Sets the voice volume, 0..100 percent, and stores it ("SETTING_voice_volume").
    void setVoiceVolume(int percent);
    /// Forgets every saved step of progress and every statistic (not the language or the
    /// settings), and starts the game again as a first run: the player goes, the intro plays,
    /// a new player comes with nothing reached and only the first avatar.
    void resetProgress();
    /// Opens the privacy policy in the current locale in the device's browser (after the gate).
    void openPrivacyPolicy();
    /// The parental gate or the grown-ups' corner is up: the rest of the GUI keeps off the screen
    /// meanwhile, so no message drawn over them takes the taps meant for their keys.
    bool dialogAppear() const { return gateAppear || cornerAppear; }

    /// Each avatar's extra piece, a child of the player by index (the Footballer's shirt, the
    /// Biker's helmet ...), or -1 for the avatars that show the body alone. The pieces are set in
    /// the order they first appear here.
    static constexpr int extra_piece_by_avatar[] = {-1, 6, 14, 15, 11, 11, 9, 1, 2, 10, -1, -1};
    /// The extra child of avatar i, or -1 for the avatars that show the body alone.
    static int extra_child_of(int avatar_index);

private:
    /// How many avatars the flash is hiding right now: saves store the unlocked count, never one lower.
    int avatars_hidden_by_flash_ = 0;

    // The menu's GUI pass, piece by piece (src/menu/).
    /// Hidden during the intro, the pause, the three retreats, and while no camera of the player
    /// has the view (the fly-over, the bowling shooter and zoom).
    bool menu_visible() const;
    bool portrait() const { return screenWidth < screenHeight; }
    /// Fractions of the screen to pixels, by the player's current camera.
    GuiRect menu_rect(const ScreenFractions& fractions) const;
    /// A button of the menu drawn from guiContent; true when tapped.
    bool menu_button(Gui& gui, const ScreenFractions& fractions);
    void menu_label(Gui& gui, const ScreenFractions& fractions, const std::string& text);
    /// Dims the game behind a dialog and draws its panel.
    void draw_dialog_backdrop(Gui& gui, const ScreenFractions& panel);
    void draw_toggles(Gui& gui);
    void draw_level_chooser(Gui& gui);
    void draw_avatar_chooser(Gui& gui);
    void draw_language_chooser(Gui& gui);
    void draw_help_map(Gui& gui);
    void draw_gate(Gui& gui);
    void draw_corner(Gui& gui);
    void open_gate(GateFor purpose);
    void gate_passed(GateFor purpose);
    /// The text of a two-entry table in the current locale ("" when the scene left it out).
    const std::string& in_locale(const std::vector<std::string>& table) const;
    const std::string& in_locale(const std::vector<std::string>& english, const std::vector<std::string>& hebrew,
                                 size_t index) const;
    void load_settings();
    /// Takes the player away with everything it placed in the city, for a new first run.
    void remove_player();
    std::string gate_typed_;  // what the gate shows of the digits typed, kept to reuse its storage
};

/// Finds the game shell by its tag "GameController" and points both references at it (none when
/// there is no shell). Every component that follows the shell's locale keeps these two.
void find_game_shell(const Scene& scene, SceneRef& shell_object, ComponentRef<GameController>& shell);

/// The GUI's text scale for a screen this wide, in pixels.
float text_scale_for_width(float screen_width);

}  // namespace st
