// The game shell: plays the intro, spawns the player at one of nine spawn points, restores the
// saved avatar, keeps the football play in the city, dresses the avatar, unlocks avatars as
// missions are won, and holds the authoritative locale and the state of the main menu.
#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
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

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;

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

    /// Each avatar's extra piece, a child of the player by index (the Footballer's shirt, the
    /// Biker's helmet ...), or -1 for the avatars that show the body alone. The pieces are set in
    /// the order they first appear here.
    static constexpr int extra_piece_by_avatar[] = {-1, 6, 14, 15, 11, 11, 9, 1, 2, 10, -1, -1};
    /// The extra child of avatar i, or -1 for the avatars that show the body alone.
    static int extra_child_of(int avatar_index);

private:
    /// How many avatars the flash is hiding right now: saves store the unlocked count, never one lower.
    int avatars_hidden_by_flash_ = 0;
};

/// Finds the game shell by its tag "GameController" and points both references at it (none when
/// there is no shell). Every component that follows the shell's locale keeps these two.
void find_game_shell(const Scene& scene, SceneRef& shell_object, ComponentRef<GameController>& shell);

/// The GUI's text scale for a screen this wide, in pixels.
float text_scale_for_width(float screen_width);

}  // namespace st
