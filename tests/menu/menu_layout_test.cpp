// The menu's pure rules: the toggles never leave two panels open, the rectangles of each screen
// shape, the level toggle's picture, and font sizes by the text scale.
#include "menu/menu_layout.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/touch/touch_controls.hpp"

#include "shell/game_controller.hpp"

namespace st::test {
namespace {

// Holds the four booleans that refs() lends out. A toggle made through refs() shows up in these
// fields, so a Flags must outlive the MenuPanelFlags taken from it.
struct Flags {
    bool level = false, avatar = false, language = false, help = false;
    MenuPanelFlags refs() { return {level, avatar, language, help}; }
};

TEST(MenuPanels, AToggleOpensItsPanelClosesTheOthersAndClosesItselfWhenOpen) {
    struct Case {
        const char* label;
        Flags before;
        MenuPanel tapped;
        Flags after;
    };
    const Case cases[] = {
        {"opens from nothing", {}, MenuPanel::Avatar, {false, true, false, false}},
        {"opening closes the open one", {false, false, false, true}, MenuPanel::Level, {true, false, false, false}},
        {"tapping the open one closes it", {false, false, true, false}, MenuPanel::Language, {}},
        // Two open at once (an unlock opens the avatar chooser over the help map): closing one
        // leaves the other as it was.
        {"closing leaves the others", {false, true, false, true}, MenuPanel::Avatar, {false, false, false, true}},
        {"opening clears them all", {false, true, false, true}, MenuPanel::Language, {false, false, true, false}},
    };
    // Each case is copied because toggle_panel changes c.before in place, while the table itself
    // is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.label);
        toggle_panel(c.before.refs(), c.tapped);
        EXPECT_EQ(c.before.level, c.after.level);
        EXPECT_EQ(c.before.avatar, c.after.avatar);
        EXPECT_EQ(c.before.language, c.after.language);
        EXPECT_EQ(c.before.help, c.after.help);
    }
}

TEST(MenuPanels, NoSequenceOfToggleTapsLeavesTwoOpen) {
    // The fixed seed makes every run tap the same panels, so a failure can be repeated.
    std::mt19937 random(14);
    for (int sequence = 0; sequence < 200; ++sequence) {
        // Each sequence starts with everything closed. The bound of one open panel depends on that
        // start: with three panels open, closing one would still leave two.
        Flags flags;
        for (int tap = 0; tap < 16; ++tap) {
            // The cast needs the panel values to run from 0 to menu_panel_count - 1 without gaps.
            const auto tapped = static_cast<MenuPanel>(random() % menu_panel_count);
            // Read before the toggle, since the tapped panel must end in the opposite state
            // whether the tap opened it or closed it.
            const bool was_open = flags.refs().of(tapped);
            toggle_panel(flags.refs(), tapped);
            ASSERT_LE(flags.refs().open_count(), 1);
            EXPECT_EQ(flags.refs().of(tapped), !was_open);
        }
    }
}

TEST(MenuLayout, RectanglesForLandscapeAndPortrait) {
    struct Case {
        const char* label;
        ScreenFractions got, expected;
    };
    // Rectangles are left, top, right, bottom as fractions of the screen. Rows start at 0.15 and
    // are 0.1 high, so row 3 has its top at 0.15 + 3 * 0.1 = 0.45. Twelve avatars make two columns
    // of six: number 5 is the sixth row on the left, with its top at 0.65, and number 6 starts
    // again at 0.15 on the right.
    const Case cases[] = {
        {"level toggle, landscape", toggle_rect(MenuPanel::Level, false), {0, 0.15f, 0.06f, 0.26f}},
        {"help toggle, landscape", toggle_rect(MenuPanel::Help, false), {0, 0.52f, 0.06f, 0.62f}},
        {"language toggle, portrait", toggle_rect(MenuPanel::Language, true), {0, 0.32f, 0.14f, 0.4f}},
        {"level row 3, landscape", chooser_row_rect(3, false), {0.25f, 0.45f, 0.75f, 0.55f}},
        {"privacy row, portrait", chooser_row_rect(2, true), {0.2f, 0.35f, 0.8f, 0.45f}},
        {"avatar 0, landscape", avatar_rect(0, 12, false), {0.25f, 0.15f, 0.5f, 0.25f}},
        {"avatar 5, portrait: last of the left column", avatar_rect(5, 12, true), {0.2f, 0.65f, 0.5f, 0.75f}},
        {"avatar 6, landscape: first of the right column", avatar_rect(6, 12, false), {0.5f, 0.15f, 0.75f, 0.25f}},
        {"avatar 11, portrait", avatar_rect(11, 12, true), {0.5f, 0.65f, 0.8f, 0.75f}},
        {"help map, landscape", help_map_rect(false), {0.2f, 0.1f, 0.8f, 0.9f}},
        {"help map, portrait", help_map_rect(true), {0.1f, 0.2f, 0.9f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The edges come from float arithmetic, so they are compared with a small tolerance
        // instead of exactly.
        EXPECT_NEAR(c.got.left, c.expected.left, 1e-6f);
        EXPECT_NEAR(c.got.top, c.expected.top, 1e-6f);
        EXPECT_NEAR(c.got.right, c.expected.right, 1e-6f);
        EXPECT_NEAR(c.got.bottom, c.expected.bottom, 1e-6f);
    }
}

TEST(MenuLayout, TheCornerButtonLiesOnTheSquareHelpMapBesideItsTitle) {
    struct Case {
        float w, h;
    };
    // The first entry names Case so that the list's type can be deduced for the bare braces after
    // it. The 1000 by 1000 screen tests the boundary: portrait needs a width strictly below the
    // height, so a square screen is laid out as landscape.
    for (Case c : {Case{1280, 720}, {1080, 1920}, {480, 800}, {2560, 1440}, {1024, 768}, {1000, 1000}}) {
        for (bool hebrew : {false, true}) {
            SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)) + (hebrew ? " he" : " en"));
            const bool portrait = c.w < c.h;
            const ScreenFractions map = help_map_rect(portrait);
            const ScreenFractions button = corner_button_rect(portrait, c.w, c.h, hebrew);
            // The map's picture is square, fitted into its rectangle: the button lies on it.
            const float side = std::min((map.right - map.left) * c.w, (map.bottom - map.top) * c.h);
            // At 1280 by 720 the map's rectangle is 768 by 576 pixels, so the side is 576 and the
            // picture starts at 640 - 288 = 352 across and 360 - 288 = 72 down. The button must
            // then end no lower than 72 + 57.6 = 129.6.
            const float picture_left = (map.left + map.right) / 2 * c.w - side / 2;
            const float picture_top = (map.top + map.bottom) / 2 * c.h - side / 2;
            EXPECT_GE(button.left * c.w, picture_left);
            EXPECT_LE(button.right * c.w, picture_left + side);
            EXPECT_GE(button.top * c.h, picture_top);
            EXPECT_LE(button.bottom * c.h, picture_top + side * 0.1f) << "at the title's height";
            // Clear of the title, which the picture centres (about a third of its width).
            const float centre = (map.left + map.right) / 2 * c.w;
            // Hebrew puts the button left of the title and English puts it right. With a side of
            // 576 and the centre at 640, the button must end before 536.32 or begin after 743.68.
            if (hebrew) EXPECT_LT(button.right * c.w, centre - side * 0.18f);
            else EXPECT_GT(button.left * c.w, centre + side * 0.18f);
            // Clear of the touch controls, which take their taps whatever the GUI draws there.
            TouchControls touch;
            const std::vector<float>& zones = portrait ? touch.zone_rects_portrait : touch.zone_rects;
            // Zones lie in one flat list, four numbers each: left, top, right, bottom. The z + 3
            // bound keeps the last read inside the list.
            for (size_t z = 0; z + 3 < zones.size(); z += 4)
                EXPECT_FALSE(button.left < zones[z + 2] && zones[z] < button.right && button.top < zones[z + 3] &&
                             zones[z + 1] < button.bottom)
                    << "zone " << z / 4;
        }
    }
}

TEST(MenuLayout, TheGatesKeysStandApartInsideTheirPanelAndClearOfTheTouchControls) {
    for (bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        const ScreenFractions panel = dialog_rect(portrait);
        std::vector<ScreenFractions> keys;
        // The close key is checked along with the digits. gate_key_rect gives fractions of the
        // panel, and within turns them into fractions of the screen, the unit the touch zones use.
        for (int key = gate_close_key; key <= 9; ++key) keys.push_back(within(panel, gate_key_rect(key, portrait)));
        auto overlap = [](const ScreenFractions& a, const ScreenFractions& b) {
            return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        };
        // The touch controls' own layout (their defaults, which the city keeps) and the stick's square.
        TouchControls touch;
        const std::vector<float>& zones = portrait ? touch.zone_rects_portrait : touch.zone_rects;
        // A sample screen size is needed because the stick's radius is a fraction of the shorter
        // side, while rectangles are fractions of each axis. On 1280 by 720 a radius of 0.1 would
        // be 72 pixels: 0.05625 of the width but 0.1 of the height.
        const float w = portrait ? 1080.0f : 1280.0f, h = portrait ? 1920.0f : 720.0f;
        const glm::vec3 stick = portrait ? touch.stick_centre_portrait : touch.stick_centre;
        const float r = touch.stick_radius * std::min(w, h);
        const ScreenFractions stick_box{stick.x - r / w, stick.y - r / h, stick.x + r / w, stick.y + r / h};
        for (size_t i = 0; i < keys.size(); ++i) {
            // The index counts from the close key, so the key at fault is gate_close_key + i.
            SCOPED_TRACE(i);
            EXPECT_GE(keys[i].left, panel.left);
            EXPECT_LE(keys[i].right, panel.right);
            EXPECT_GE(keys[i].top, panel.top);
            EXPECT_LE(keys[i].bottom, panel.bottom);
            for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(overlap(keys[i], keys[j])) << j;
            for (size_t z = 0; z + 3 < zones.size(); z += 4)
                EXPECT_FALSE(overlap(keys[i], {zones[z], zones[z + 1], zones[z + 2], zones[z + 3]})) << "zone " << z / 4;
            EXPECT_FALSE(overlap(keys[i], stick_box)) << "the stick";
        }
    }
}

TEST(MenuLayout, MirroringKeepsARowInsideItsPanel) {
    const ScreenFractions panel{0.2f, 0.1f, 0.8f, 0.9f};
    // The panel is 0.6 wide, so the label runs from 0.2 + 0.03 = 0.23 to 0.2 + 0.42 = 0.62.
    // Mirroring swaps the margins: 0.38 to 0.77.
    const ScreenFractions label = within(panel, 0.05f, 0.1f, 0.7f, 0.2f);
    const ScreenFractions flipped = mirrored(label, panel);
    EXPECT_NEAR(flipped.left, 0.2f + 0.6f * 0.3f, 1e-6f);
    EXPECT_NEAR(flipped.right, 0.8f - 0.6f * 0.05f, 1e-6f);
    // Mirroring is horizontal only, so the top must come through exactly. Mirroring a second time
    // must bring back the first left edge.
    EXPECT_EQ(flipped.top, label.top);
    EXPECT_NEAR(mirrored(flipped, panel).left, label.left, 1e-6f);
}

TEST(MenuLayout, TheLevelToggleShowsTheRunningMissionOrTheFirst) {
    // With seven levels the valid indices are 0 to 6. Both -1 and 7 fall back to the first
    // picture, so the result can index a list of seven.
    EXPECT_EQ(level_image_index(-1, 7), 0);
    EXPECT_EQ(level_image_index(0, 7), 0);
    EXPECT_EQ(level_image_index(6, 7), 6);
    EXPECT_EQ(level_image_index(7, 7), 0);
}

TEST(MenuLayout, FontSizesAreTheTextScaleTimesTheBaseTruncated) {
    struct Case {
        float screen_width;
        int base, expected;
    };
    // Fonts grow more slowly than the screen: from 480 to 2560 the width grows over five times,
    // while the level row's font goes from 18 to 50.
    for (Case c : {Case{480, level_row_font, 18}, {480, avatar_font_portrait, 12}, {480, avatar_font_landscape, 11},
                   {720, level_row_font, 25}, {1080, avatar_font_portrait, 25}, {1280, avatar_font_landscape, 30},
                   {2560, level_row_font, 50}}) {
        SCOPED_TRACE(c.screen_width);
        EXPECT_EQ(menu_font_size(text_scale_for_width(c.screen_width), c.base), c.expected);
    }
}

}  // namespace
}  // namespace st::test
