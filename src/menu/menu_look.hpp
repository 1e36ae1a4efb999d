// How the menu looks: its pictures stand on plates of their own, its rows are bright rounded
// buttons with white rimmed text, the grown-ups' pieces are quieter, and the dialogs are dark
// panels over a dimmed game.
#pragma once
#include <glm/vec4.hpp>

#include "platform/gui/gui.hpp"

namespace st::menu_look {

inline constexpr glm::vec4 picture_button{0.0f};  // toggles and the help map: the picture is the button
inline constexpr glm::vec4 row_button{0.15f, 0.42f, 0.88f, 0.94f};
inline constexpr glm::vec4 grown_up_button{0.33f, 0.37f, 0.48f, 0.94f};  // privacy policy, the corner's door
inline constexpr glm::vec4 key_button{0.97f, 0.6f, 0.16f, 1.0f};
inline constexpr glm::vec4 setting_button{0.2f, 0.62f, 0.36f, 1.0f};
inline constexpr glm::vec4 reset_button{0.86f, 0.3f, 0.24f, 1.0f};
inline constexpr glm::vec4 close_button{0.45f, 0.5f, 0.62f, 1.0f};
inline constexpr glm::vec4 dialog_backdrop{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr glm::vec4 dialog_panel{0.12f, 0.16f, 0.32f, 0.96f};
inline constexpr glm::vec4 text_rim{0.0f, 0.0f, 0.0f, 0.7f};

/// A button's rounding and depth as fractions of its height.
inline constexpr float button_rounding = 0.3f;
inline constexpr float button_depth = 0.08f;

/// The look of the buttons drawn next, `height` pixels tall.
inline void buttons(Gui& gui, const glm::vec4& colour, float height) {
    gui.skin().button_background = colour;
    gui.skin().corner_radius = height * button_rounding;
    gui.skin().button_depth = colour.a > 0 ? height * button_depth : 0;
    gui.skin().text_shadow = text_rim;
}

}  // namespace st::menu_look
