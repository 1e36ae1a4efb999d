// The parental gate as the game shell draws it: what it guards, the sum written out in words in
// the current locale, the digits typed so far, the keys and a close button. Passing it opens the
// privacy page or the grown-ups' corner; a wrong answer or the close button takes it down.
#include <string>

#include "menu/menu_layout.hpp"
#include "menu/menu_look.hpp"
#include "platform/gui/gui.hpp"
#include "shell/game_controller.hpp"
#include "shell/locale_rule.hpp"

namespace st {

namespace {

/// The digits typed so far (with their leading zeros), then one "_" for each still to come: "4 _".
void typed_so_far(const ParentalGate& gate, std::string& out) {
    out.clear();
    char digits[12] = {};
    int value = gate.typed();
    for (int i = gate.digits_entered() - 1; i >= 0; --i) {
        if (i < 12) digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    for (int i = 0; i < gate.digits_needed() && i < 12; ++i) {
        if (i > 0) out += ' ';
        out += i < gate.digits_entered() ? digits[i] : '_';
    }
}

// The keys in drawing order: the digits, then the close button.
constexpr int keys[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, gate_close_key};

}  // namespace

void GameController::draw_gate(Gui& gui) {
    const bool upright = portrait();
    const float scale = textScale();
    const DialogFonts& fonts = dialog_fonts(upright);
    const ScreenFractions panel = dialog_rect(upright);
    draw_dialog_backdrop(gui, panel);

    gui.skin().align = GuiAlign::MiddleCenter;
    gui.skin().font_size = menu_font_size(scale, fonts.title);
    menu_label(gui, within(panel, 0.04f, 0.03f, 0.96f, 0.14f), in_locale(gateTitle));
    gui.skin().font_size = menu_font_size(scale, fonts.body);
    const bool privacy = gate.purpose() == GateFor::PrivacyPolicy;
    menu_label(gui, within(panel, 0.04f, 0.14f, 0.96f, 0.22f), in_locale(privacy ? gatePrivacyTitle : gateCornerTitle));
    gui.skin().font_size = menu_font_size(scale, fonts.title);
    menu_label(gui, within(panel, 0.04f, 0.23f, 0.96f, 0.34f),
               in_locale(gateQuestion, gateQuestion_iw, static_cast<size_t>(gate.question())));
    typed_so_far(gate, gate_typed_);
    menu_label(gui, within(panel, 0.3f, 0.34f, 0.7f, 0.44f), gate_typed_);

    guiContent.image = {};
    for (int key : keys) {
        const ScreenFractions place = within(panel, gate_key_rect(key, upright));
        const float height = menu_rect(place).h;
        if (key == gate_close_key) {
            gui.skin().font_size = menu_font_size(scale, fonts.body);
            menu_look::buttons(gui, menu_look::close_button, height);
            guiContent.text.assign(in_locale(closeText));
        } else {
            gui.skin().font_size = menu_font_size(scale, fonts.key);
            menu_look::buttons(gui, menu_look::key_button, height);
            guiContent.text.assign(1, static_cast<char>('0' + key));
        }
        if (!menu_button(gui, place)) continue;
        if (key == gate_close_key) {
            gate.close();
            gateAppear = false;
            continue;
        }
        const GateFor purpose = gate.purpose();
        const ParentalGate::Result result = gate.enter(key);
        if (result == ParentalGate::Result::Waiting) continue;
        gateAppear = false;
        if (result == ParentalGate::Result::Passed) gate_passed(purpose);
    }
}

}  // namespace st
