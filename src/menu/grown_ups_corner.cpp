// The grown-ups' corner, behind the parental gate: what the child has done (from the "STAT_..."
// keys), and three settings: captions on or off, the voice volume, and "reset progress", which
// asks once more before it forgets everything. In Hebrew the columns are mirrored, so each label
// stands on the right of its value.
#include <string>

#include "menu/menu_layout.hpp"
#include "menu/menu_look.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"
#include "player/missions.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"
#include "shell/play_stats.hpp"
#include "shell/saved_keys.hpp"

namespace st {

namespace {

constexpr int volume_step = 10;  // percent per tap of "-" or "+"

// Rows of the corner, as fractions of its panel from the top.
constexpr float stat_rows_top = 0.15f;
constexpr float row_height = 0.075f;
constexpr float row_step = 0.085f;
constexpr float captions_top = 0.5f;
constexpr float volume_top = 0.595f;

}  // namespace

void GameController::draw_corner(Gui& gui) {
    const bool upright = portrait();
    const bool hebrew = locale != locale_english;
    const float scale = textScale();
    const DialogFonts& fonts = dialog_fonts(upright);
    const ScreenFractions panel = dialog_rect(upright);
    draw_dialog_backdrop(gui, panel);
    // A piece of a row, mirrored for Hebrew.
    auto place = [&](float left, float top, float right, float bottom) {
        const ScreenFractions r = within(panel, left, top, right, bottom);
        return hebrew ? mirrored(r, panel) : r;
    };
    // A label at the reading side of its row: the GUI aligns text to the left or the middle only,
    // so a Hebrew label is centred in its place.
    auto row_label = [&](const std::string& text, float left, float top, float right) {
        gui.skin().align = hebrew ? GuiAlign::MiddleCenter : GuiAlign::MiddleLeft;
        menu_label(gui, place(left, top, right, top + row_height), text);
        gui.skin().align = GuiAlign::MiddleCenter;
    };
    const float button_h = menu_rect(within(panel, 0, 0, 1, row_height)).h;

    gui.skin().align = GuiAlign::MiddleCenter;
    gui.skin().font_size = menu_font_size(scale, fonts.title);
    menu_label(gui, within(panel, 0.04f, 0.03f, 0.96f, 0.13f), in_locale(gateCornerTitle));
    gui.skin().font_size = menu_font_size(scale, fonts.body);

    if (resetQuestionAppear) {
        menu_label(gui, within(panel, 0.06f, 0.2f, 0.94f, 0.5f), in_locale(resetQuestionText));
        guiContent.image = {};
        const ScreenFractions yes = place(0.08f, 0.58f, 0.48f, 0.7f), no = place(0.52f, 0.58f, 0.92f, 0.7f);
        guiContent.text.assign(in_locale(resetYesNoText, resetYesNoText_iw, 0));
        menu_look::buttons(gui, menu_look::reset_button, menu_rect(yes).h);
        if (menu_button(gui, yes)) {
            resetProgress();
            return;  // the player is gone: the menu shows again with the new one
        }
        guiContent.text.assign(in_locale(resetYesNoText, resetYesNoText_iw, 1));
        menu_look::buttons(gui, menu_look::close_button, menu_rect(no).h);
        if (menu_button(gui, no)) resetQuestionAppear = false;
        return;
    }

    // What the child has done.
    const PreferenceStore& prefs = *scene().services().prefs;
    const int values[] = {prefs.get(stat_shapes_completed, 0), solids_built(prefs.get(stat_solids_built, 0)),
                          prefs.get(stat_shapes_found, 0), prefs.get(stat_avatars_unlocked, 0)};
    for (int i = 0; i < 4; ++i) {
        const float top = stat_rows_top + row_step * static_cast<float>(i);
        row_label(in_locale(cornerStatText, cornerStatText_iw, size_t(i)), 0.06f, top, 0.78f);
        std::string value = std::to_string(values[i]);
        if (i == 1) value += " / " + std::to_string(shape_mission_count);
        menu_label(gui, place(0.78f, top, 0.94f, top + row_height), value);
    }

    // The settings.
    guiContent.image = {};
    menu_look::buttons(gui, menu_look::setting_button, button_h);
    row_label(in_locale(cornerSettingText, cornerSettingText_iw, 0), 0.06f, captions_top, 0.56f);
    guiContent.text.assign(in_locale(onOffText, onOffText_iw, captionsOn ? 0 : 1));
    if (menu_button(gui, place(0.6f, captions_top, 0.94f, captions_top + row_height))) setCaptions(!captionsOn);

    row_label(in_locale(cornerSettingText, cornerSettingText_iw, 1), 0.06f, volume_top, 0.56f);
    guiContent.text.assign(1, '-');
    if (menu_button(gui, place(0.6f, volume_top, 0.7f, volume_top + row_height))) setVoiceVolume(voiceVolume - volume_step);
    menu_label(gui, place(0.7f, volume_top, 0.84f, volume_top + row_height), std::to_string(voiceVolume) + "%");
    guiContent.text.assign(1, '+');
    if (menu_button(gui, place(0.84f, volume_top, 0.94f, volume_top + row_height))) setVoiceVolume(voiceVolume + volume_step);

    guiContent.text.assign(in_locale(cornerSettingText, cornerSettingText_iw, 2));
    menu_look::buttons(gui, menu_look::reset_button, button_h);
    if (menu_button(gui, within(panel, 0.27f, 0.69f, 0.73f, 0.69f + row_height))) resetQuestionAppear = true;

    guiContent.text.assign(in_locale(closeText));
    menu_look::buttons(gui, menu_look::close_button, menu_rect(within(panel, 0, 0, 1, 0.11f)).h);
    if (menu_button(gui, within(panel, 0.35f, 0.82f, 0.65f, 0.93f))) cornerAppear = false;
}

}  // namespace st
