/*
 * Computes the menu's rectangles, font sizes and picture index from plain arguments, and keeps its
 * panels exclusive. Nothing is stored here: the one thing changed is the caller's open flags,
 * reached through the references in MenuPanelFlags. Rectangles stay fractions until the menu code
 * turns them into pixels, and only the corner button needs the screen's size to find its place.
 * Panel contents are given as fractions of their panel, and `within` converts them to fractions of
 * the screen.
 */
#include "menu/menu_layout.hpp"

#include <algorithm>
#include <initializer_list>

namespace st {

// Can be const and still hand out a writable bool, because the members are references and const
// does not reach what they refer to. Help leaves the switch for the last return, so every path
// returns a flag.
bool& MenuPanelFlags::of(MenuPanel panel) const {
    switch (panel) {
        case MenuPanel::Level: return level;
        case MenuPanel::Avatar: return avatar;
        case MenuPanel::Language: return language;
        case MenuPanel::Help: break;
    }
    return help;
}

int MenuPanelFlags::open_count() const { return int(level) + int(avatar) + int(language) + int(help); }

void toggle_panel(const MenuPanelFlags& flags, MenuPanel tapped) {
    bool& flag = flags.of(tapped);
    // Read before the flip, since `flag` is the caller's own bool. With Level open, a tap on
    // Avatar sets avatar and the loop clears level; a second tap on Avatar just closes it and
    // returns.
    const bool was_open = flag;
    flag = !flag;
    if (was_open) return;
    for (MenuPanel other : {MenuPanel::Level, MenuPanel::Avatar, MenuPanel::Language, MenuPanel::Help})
        if (other != tapped) flags.of(other) = false;
}

ScreenFractions toggle_rect(MenuPanel panel, bool portrait) {
    // Landscape: a narrow column of near-square buttons; portrait: wider, shorter ones.
    static constexpr ScreenFractions landscape[menu_panel_count] = {
        {0, 0.15f, 0.06f, 0.26f}, {0, 0.27f, 0.06f, 0.38f}, {0, 0.39f, 0.06f, 0.5f}, {0, 0.52f, 0.06f, 0.62f}};
    static constexpr ScreenFractions upright[menu_panel_count] = {
        {0, 0.12f, 0.14f, 0.2f}, {0, 0.22f, 0.14f, 0.3f}, {0, 0.32f, 0.14f, 0.4f}, {0, 0.42f, 0.14f, 0.5f}};
    const int i = static_cast<int>(panel);
    return portrait ? upright[i] : landscape[i];
}

ScreenFractions chooser_row_rect(int row, bool portrait) {
    // Row 0 spans 0.15 to 0.25 and row 7 ends at 0.95. Nothing clamps the row, so row 8 would run
    // past the bottom edge.
    const float top = 0.15f + 0.1f * static_cast<float>(row);
    return portrait ? ScreenFractions{0.2f, top, 0.8f, top + 0.1f} : ScreenFractions{0.25f, top, 0.75f, top + 0.1f};
}

ScreenFractions avatar_rect(int avatar, int avatar_count, bool portrait) {
    // Integer division gives the odd avatar to the right column: of 5, avatars 0 and 1 go left and
    // 2 to 4 go right, where the rows count from 0 again.
    const int half = avatar_count / 2;
    const bool right_column = avatar >= half;
    const int row = right_column ? avatar - half : avatar;
    const float top = 0.15f + 0.1f * static_cast<float>(row);
    const float outer = portrait ? 0.2f : 0.25f;
    if (right_column) return {0.5f, top, 1.0f - outer, top + 0.1f};
    return {outer, top, 0.5f, top + 0.1f};
}

ScreenFractions help_map_rect(bool portrait) {
    return portrait ? ScreenFractions{0.1f, 0.2f, 0.9f, 0.8f} : ScreenFractions{0.2f, 0.1f, 0.8f, 0.9f};
}

ScreenFractions corner_button_rect(bool portrait, float screen_width, float screen_height, bool hebrew) {
    // Small and quiet, on the map, so it is found by whoever looks at the controls.
    const ScreenFractions map = help_map_rect(portrait);
    // Worked in pixels, because equal fractions of width and height are not equal lengths. On a
    // 1000 by 500 landscape screen the map is 600 by 400, so side is 392 and the square runs from
    // 0.304 to 0.696 across and 0.108 to 0.892 down.
    const float w = (map.right - map.left) * screen_width, h = (map.bottom - map.top) * screen_height;
    constexpr float button_padding_px = 4;  // the GUI's padding round a button's picture
    // The floor of 0 keeps a tiny screen from turning the square inside out.
    const float side = std::max(std::min(w, h) - 2 * button_padding_px, 0.0f);
    const float cx = (map.left + map.right) * 0.5f * screen_width, cy = (map.top + map.bottom) * 0.5f * screen_height;
    const ScreenFractions square{(cx - side / 2) / screen_width, (cy - side / 2) / screen_height,
                                 (cx + side / 2) / screen_width, (cy + side / 2) / screen_height};
    // Beside the map's title, where no touch control lies on any screen shape.
    return hebrew ? within(square, 0.03f, 0.03f, 0.31f, 0.09f) : within(square, 0.69f, 0.03f, 0.97f, 0.09f);
}

ScreenFractions dialog_rect(bool portrait) {
    // Portrait screens keep their lower quarter for the stick and the take and erase buttons.
    return portrait ? ScreenFractions{0.05f, 0.1f, 0.95f, 0.76f} : ScreenFractions{0.2f, 0.06f, 0.8f, 0.94f};
}

ScreenFractions gate_key_rect(int key, bool portrait) {
    if (portrait) {
        // 1 2 3 / 4 5 6 / 7 8 9 / close 0
        const int place = key == gate_close_key ? 9 : key == 0 ? 10 : key - 1;
        // Three columns: key 5 has place 4, so column 1 of row 1, at left 0.38 and top 0.59. The
        // steps exceed the key's size, which leaves gaps between keys.
        const float left = 0.08f + 0.3f * static_cast<float>(place % 3), top = 0.46f + 0.13f * static_cast<float>(place / 3);
        return {left, top, left + 0.26f, top + 0.11f};
    }
    // 1 2 3 4 5 / 6 7 8 9 0, the close button below: all above the erase button's corner.
    if (key == gate_close_key) return {0.35f, 0.78f, 0.65f, 0.9f};
    // The 0 comes after the 9, as place 9: column 4 of row 1, ending at 0.73, above the close
    // button's 0.78.
    const int place = key == 0 ? 9 : key - 1;
    const float left = 0.05f + 0.18f * static_cast<float>(place % 5), top = 0.45f + 0.15f * static_cast<float>(place / 5);
    return {left, top, left + 0.16f, top + 0.13f};
}

ScreenFractions within(const ScreenFractions& outer, float left, float top, float right, float bottom) {
    const float w = outer.right - outer.left, h = outer.bottom - outer.top;
    return {outer.left + left * w, outer.top + top * h, outer.left + right * w, outer.top + bottom * h};
}

ScreenFractions within(const ScreenFractions& outer, const ScreenFractions& inner) {
    return within(outer, inner.left, inner.top, inner.right, inner.bottom);
}

ScreenFractions mirrored(const ScreenFractions& inner, const ScreenFractions& outer) {
    // The right edge becomes the left one, so left stays below right: 0.3 to 0.4 inside 0.2 to 0.8
    // becomes 0.6 to 0.7.
    return {outer.left + outer.right - inner.right, inner.top, outer.left + outer.right - inner.left, inner.bottom};
}

int level_image_index(int current_mission, int shape_missions) {
    // Anything outside the shape missions, negative or past the end, falls back to picture 0.
    return current_mission >= 0 && current_mission < shape_missions ? current_mission : 0;
}

// A scale of 1.5 on base 25 gives 37. A small scale can reach 0, so a caller that needs a minimum
// applies its own.
int menu_font_size(float text_scale, int base_size) { return static_cast<int>(text_scale * static_cast<float>(base_size)); }

}  // namespace st
