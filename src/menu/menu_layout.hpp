// Where the main menu's pieces go and which panel is open: pure rules, no GUI.
//
// Rectangles are fractions of the screen (left, top, right, bottom), counted from the top-left
// corner, for landscape screens and for portrait ones (narrower than tall). The toggle column runs
// down the left edge; the choosers stand in rows of a tenth of the screen's height from 0.15 down.
#pragma once

namespace st {

struct ScreenFractions {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenFractions&) const = default;
};

/// The four panels of the menu, in the order of their toggles down the column.
enum class MenuPanel { Level, Avatar, Language, Help };
inline constexpr int menu_panel_count = 4;

/// The four open flags of the game shell.
struct MenuPanelFlags {
    bool& level;
    bool& avatar;
    bool& language;
    bool& help;
    bool& of(MenuPanel panel) const;
    int open_count() const;
};

/// A toggle tapped: its panel opens or closes; a panel that opens closes the other three. So
/// the toggles never leave more than one panel open.
void toggle_panel(const MenuPanelFlags& flags, MenuPanel tapped);

ScreenFractions toggle_rect(MenuPanel panel, bool portrait);
/// Row `row` of the level chooser and of the language chooser (its privacy-policy button is row 2).
ScreenFractions chooser_row_rect(int row, bool portrait);
/// Avatar `avatar` of `avatar_count`: the first half in the left column, the rest in the right.
ScreenFractions avatar_rect(int avatar, int avatar_count, bool portrait);
ScreenFractions help_map_rect(bool portrait);
/// The small button of the grown-ups' corner on a screen this size: inside the square help map
/// as the help map's button shows it (fitted into its rectangle, a few pixels in), beside the
/// map's title: after it in English, before it in Hebrew; clear of the touch controls.
ScreenFractions corner_button_rect(bool portrait, float screen_width, float screen_height, bool hebrew);
/// The parental gate's and the grown-ups' corner's panel, clear of the touch controls.
ScreenFractions dialog_rect(bool portrait);

/// The gate's keys, in fractions of its panel: digits 0 to 9, or gate_close_key. Landscape: two
/// rows of five above the close button; portrait: a telephone's keypad.
inline constexpr int gate_close_key = -1;
ScreenFractions gate_key_rect(int key, bool portrait);
/// A rectangle given in fractions of `outer`.
ScreenFractions within(const ScreenFractions& outer, float left, float top, float right, float bottom);
ScreenFractions within(const ScreenFractions& outer, const ScreenFractions& inner);
/// `inner` mirrored left to right inside `outer` (Hebrew reads from the right).
ScreenFractions mirrored(const ScreenFractions& inner, const ScreenFractions& outer);

/// The level toggle's picture: the running (or last) shape mission, 0 before the first one.
int level_image_index(int current_mission, int shape_missions);
/// A font size: the text scale times the element's base size, truncated.
int menu_font_size(float text_scale, int base_size);

// Base font sizes, multiplied by the text scale.
inline constexpr int level_row_font = 25;
inline constexpr int language_row_font = 25;
inline constexpr int avatar_font_portrait = 17;
inline constexpr int avatar_font_landscape = 15;
/// The dialogs' texts: a portrait screen's panel is taller and narrower in its text, so larger.
struct DialogFonts {
    int title, body, key;
};
inline constexpr DialogFonts dialog_fonts_landscape{26, 16, 24};
inline constexpr DialogFonts dialog_fonts_portrait{36, 24, 36};
inline constexpr const DialogFonts& dialog_fonts(bool portrait) { return portrait ? dialog_fonts_portrait : dialog_fonts_landscape; }
inline constexpr int corner_button_font = 10;

}  // namespace st
