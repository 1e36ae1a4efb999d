// The menu's pictures put together from photos of the studio and drawn shapes: the level rows
// and toggles (each solid on a plate of its colour, a grey locked form with a padlock), the
// avatar buttons (a portrait on a plate of its own, a dark locked form), the language and help
// toggles, and the controls help map.
#pragma once
#include <string>
#include <vector>

#include "canvas.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/render/image.hpp"

namespace st::pictures {

/// A row picture of the level chooser: the solid on a rounded plate; locked: grey with a padlock.
Image level_row_picture(const Image& photo, Colour solid_colour, bool locked, int size);
/// The level toggle: the solid on a round plate ringed in its colour.
Image level_toggle_picture(const Image& photo, Colour solid_colour, int size);
/// An avatar button: the portrait on a plate of `plate`; locked: a dark shape with a padlock.
Image avatar_picture(const Image& portrait, Colour plate, bool locked, int size);
/// The language toggle: a Latin and a Hebrew letter on one plate.
Image language_toggle_picture(const FontAtlas& font, int size);
/// The help toggle: a question mark.
Image help_toggle_picture(const FontAtlas& font, int size);

/// The touch controls as they are laid out on a landscape screen, with their icons.
struct TouchLayout {
    std::vector<float> zone_rects;       // left, top, right, bottom per zone, fractions of the screen
    std::vector<Image> zone_icons;       // by zone; empty for the inert zones
    float stick_x = 0, stick_y = 0;      // the stick's centre, fractions of the screen
    float stick_radius = 0;              // of the shorter side
    Image stick_base, stick_knob;
};

/// What the help map says, in the order of GameController.helpMapText.
struct HelpMapTexts {
    std::string walk, run, take, erase, camera, pause, quit, title, touch, keyboard, gamepad;
    static HelpMapTexts from(const std::vector<std::string>& list);
};

/// The controls help map: the touch screen as it really is, the keyboard and the gamepad, each
/// control with what it does. In Hebrew each caption stands left of its control.
Image help_map_picture(const FontAtlas& font, const TouchLayout& touch, const HelpMapTexts& texts, bool hebrew,
                       int size);

}  // namespace st::pictures
