// The main menu overlay, drawn and tapped in the game shell's GUI pass: the column of four
// toggles down the left edge, then each open panel in turn (the level chooser, the avatar
// chooser, the language chooser with the privacy-policy button, the controls help map with the
// small button of the grown-ups' corner). The parental gate and the corner are dialogs: while one
// is up, it is all the menu draws.
#include <algorithm>

#include "menu/menu_layout.hpp"
#include "menu/menu_look.hpp"
#include "platform/gui/gui.hpp"
#include "platform/random/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

namespace {

/// Entry `i` of `list`, or "" when the scene gave fewer.
const std::string& entry(const std::vector<std::string>& list, size_t i) {
    static const std::string none;
    return i < list.size() ? list[i] : none;
}

TextureRef texture_at(const std::vector<TextureRef>& list, size_t i) { return i < list.size() ? list[i] : TextureRef(); }

}  // namespace

bool GameController::menu_visible() const {
    const PlayerController* pc = playerController.get();
    if (!pc) return false;
    if (pc->paused || pc->autopilot || pc->autopilotBowling || pc->autopilotGulot) return false;
    return pc->getCameraMain() != nullptr;
}

GuiRect GameController::menu_rect(const ScreenFractions& f) const {
    const Camera* cam = playerController->getCameraMain();  // there is one while the menu shows
    const glm::vec3 top_left = cam->ViewportToScreenPoint({f.left, f.top, 0});
    const glm::vec3 bottom_right = cam->ViewportToScreenPoint({f.right, f.bottom, 0});
    return GuiRect::from_corners(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
}

bool GameController::menu_button(Gui& gui, const ScreenFractions& fractions) {
    return gui.button(menu_rect(fractions), guiContent);
}

void GameController::menu_label(Gui& gui, const ScreenFractions& fractions, const std::string& text) {
    guiContent.text.assign(text);
    guiContent.image = {};
    gui.label(menu_rect(fractions), guiContent);
}

const std::string& GameController::in_locale(const std::vector<std::string>& table) const {
    return entry(table, locale != locale_english && table.size() > 1 ? 1 : 0);
}

const std::string& GameController::in_locale(const std::vector<std::string>& english,
                                             const std::vector<std::string>& hebrew, size_t index) const {
    return entry(locale != locale_english ? hebrew : english, index);
}

void GameController::onGUI() {
    Gui* gui = scene().services().gui;
    if (!gui || !menu_visible()) return;
    // Measured here too, so the first pass after the player's spawn already has the screen.
    pointMax = playerController->getCameraMain()->ViewportToScreenPoint({1, 1, 0});
    screenWidth = pointMax.x;
    screenHeight = pointMax.y;
    if (gateAppear) {
        draw_gate(*gui);
        return;
    }
    if (cornerAppear) {
        draw_corner(*gui);
        return;
    }
    draw_toggles(*gui);
    if (levelChooserAppear) draw_level_chooser(*gui);
    if (avatarChooserAppear) draw_avatar_chooser(*gui);
    if (languageChooserAppear) draw_language_chooser(*gui);
    if (controlHelpMapAppear) draw_help_map(*gui);
}

void GameController::draw_toggles(Gui& gui) {
    PlayerController& pc = *playerController.get();
    const bool upright = portrait();
    gui.set_enabled(true);
    gui.skin().align = GuiAlign::MiddleCenter;
    const MenuPanelFlags flags{levelChooserAppear, avatarChooserAppear, languageChooserAppear, controlHelpMapAppear};
    guiContent.text.clear();
    menu_look::buttons(gui, menu_look::picture_button, menu_rect(toggle_rect(MenuPanel::Level, upright)).h);

    // A square screen takes the landscape rectangles but the portrait picture.
    const std::vector<TextureRef>& level_images = screenWidth > screenHeight ? levelImage : levelImageP;
    const int shown = level_image_index(pc.current_mission, static_cast<int>(pc.mission.size()));
    guiContent.image = texture_at(level_images, static_cast<size_t>(shown));
    if (menu_button(gui, toggle_rect(MenuPanel::Level, upright))) toggle_panel(flags, MenuPanel::Level);

    guiContent.image = avatar >= 0 ? texture_at(avatarButton, static_cast<size_t>(avatar)) : TextureRef();
    if (menu_button(gui, toggle_rect(MenuPanel::Avatar, upright))) toggle_panel(flags, MenuPanel::Avatar);

    guiContent.image = languageChooserButton;
    if (menu_button(gui, toggle_rect(MenuPanel::Language, upright))) toggle_panel(flags, MenuPanel::Language);

    guiContent.image = helpControlsMapButtonIcon;
    if (menu_button(gui, toggle_rect(MenuPanel::Help, upright))) toggle_panel(flags, MenuPanel::Help);
}

void GameController::draw_level_chooser(Gui& gui) {
    PlayerController& pc = *playerController.get();
    const bool upright = portrait();
    const bool hebrew = locale != locale_english;
    const std::vector<std::string>& names =
        upright ? (hebrew ? mission_name_iw : mission_name) : (hebrew ? mission_name_landscape_iw : mission_name_landscape);
    gui.skin().align = GuiAlign::MiddleLeft;
    gui.skin().font_size = menu_font_size(textScale(), level_row_font);
    menu_look::buttons(gui, menu_look::row_button, menu_rect(chooser_row_rect(0, upright)).h);
    const int reached = pc.reached_mission;  // once per pass: a tap below changes what follows
    for (size_t j = 0; j < levelButton.size(); ++j) {
        const bool open = reached >= static_cast<int>(j);
        guiContent.image = open ? levelButton[j] : texture_at(levelDisabledButton, j);
        guiContent.text.assign(entry(names, j));
        // A level not reached yet is drawn dimmed and takes no tap.
        gui.set_enabled(open);
        if (menu_button(gui, chooser_row_rect(static_cast<int>(j), upright)) && open) {
            levelChooserAppear = false;
            // Stops every routine of the player, puts back what they held, and starts level j.
            pc.start_chosen_level(static_cast<int>(j));
        }
    }
    gui.set_enabled(true);
}

void GameController::draw_avatar_chooser(Gui& gui) {
    const bool upright = portrait();
    const int count = static_cast<int>(avatar_name.size());
    gui.skin().align = GuiAlign::MiddleLeft;
    gui.skin().font_size = menu_font_size(textScale(), upright ? avatar_font_portrait : avatar_font_landscape);
    menu_look::buttons(gui, menu_look::row_button, menu_rect(avatar_rect(0, count, upright)).h);
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        const bool open = avatarReached >= i;
        guiContent.image = open ? texture_at(avatarButton, k) : texture_at(avatarDisabledButton, k);
        guiContent.text.assign(in_locale(avatar_name, avatar_name_iw, k));
        gui.set_enabled(open);
        if (menu_button(gui, avatar_rect(i, count, upright)) && open) {
            avatar = i;
            saveGameState();
            avatarChooserAppear = false;
            setAvatar(avatar);
        }
    }
    gui.set_enabled(true);
}

void GameController::draw_language_chooser(Gui& gui) {
    const bool upright = portrait();
    gui.skin().align = GuiAlign::MiddleCenter;
    gui.skin().font_size = menu_font_size(textScale(), language_row_font);
    menu_look::buttons(gui, menu_look::row_button, menu_rect(chooser_row_rect(0, upright)).h);
    guiContent.image = {};
    for (size_t j = 0; j < languageText.size(); ++j) {
        guiContent.text.assign(languageText[j]);
        if (menu_button(gui, chooser_row_rect(static_cast<int>(j), upright))) {
            // Every other component takes it at the start of its next update.
            locale = static_cast<int>(j);
            languageChooserAppear = false;
            saveGameState();
        }
    }
    guiContent.text.assign(privacyPolicyText);
    menu_look::buttons(gui, menu_look::grown_up_button, menu_rect(chooser_row_rect(0, upright)).h);
    if (menu_button(gui, chooser_row_rect(static_cast<int>(languageText.size()), upright))) {
        languageChooserAppear = false;
        saveGameState();
        // Nothing leaves the game before a grown-up has answered the gate.
        open_gate(GateFor::PrivacyPolicy);
    }
}

void GameController::draw_help_map(Gui& gui) {
    const bool upright = portrait();
    gui.skin().align = GuiAlign::MiddleCenter;
    guiContent.text.clear();
    guiContent.image = locale != locale_english ? helpControlsMapButton_iw : helpControlsMapButton;
    menu_look::buttons(gui, menu_look::picture_button, 0);
    if (menu_button(gui, help_map_rect(upright))) controlHelpMapAppear = false;
    // Drawn over the map, so a tap on it opens the gate and does not close the map.
    guiContent.image = {};
    guiContent.text.assign(in_locale(cornerButtonText));
    gui.skin().font_size = std::max(10, menu_font_size(textScale(), corner_button_font));
    const ScreenFractions corner = corner_button_rect(upright, screenWidth, screenHeight, locale != locale_english);
    menu_look::buttons(gui, menu_look::grown_up_button, menu_rect(corner).h);
    if (menu_button(gui, corner)) open_gate(GateFor::GrownUpsCorner);
}

void GameController::open_gate(GateFor purpose) {
    const size_t questions = std::min(gateQuestion.size(), gateAnswer.size());
    if (questions == 0) return;  // a scene without questions opens nothing behind the gate
    const int q = scene().services().random->range(0, static_cast<int>(questions));
    gate.open(purpose, q, gateAnswer[static_cast<size_t>(q)]);
    gateAppear = true;
}

void GameController::gate_passed(GateFor purpose) {
    switch (purpose) {
        case GateFor::PrivacyPolicy: openPrivacyPolicy(); break;
        case GateFor::GrownUpsCorner:
            cornerAppear = true;
            resetQuestionAppear = false;
            break;
        case GateFor::Nothing: break;
    }
}

void GameController::draw_dialog_backdrop(Gui& gui, const ScreenFractions& panel) {
    guiContent.text.clear();
    guiContent.image = {};
    gui.skin().box_background = menu_look::dialog_backdrop;
    gui.skin().corner_radius = 0;
    gui.box(menu_rect({0, 0, 1, 1}), guiContent);
    const GuiRect card = menu_rect(panel);
    gui.skin().box_background = menu_look::dialog_panel;
    gui.skin().corner_radius = std::min(card.w, card.h) * 0.04f;
    gui.box(card, guiContent);
    gui.skin().text_shadow = menu_look::text_rim;
    gui.set_enabled(true);
}

}  // namespace st
