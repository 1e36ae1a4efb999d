// Finding the menu's pieces where a child sees them and tapping them: every rectangle comes
// from the last "gui" event of the trace, and a tap is a pointer pressed and released at the
// middle of one, as a finger would.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../scenario/city_game.hpp"

namespace st::test {

/// One drawn item as the trace gives it.
struct SeenItem {
    std::string kind, text, image, align;
    float x = 0, y = 0, w = 0, h = 0;
    int font = 0;
    bool enabled = true;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

/// What the GUI shows now: the items of the last "gui" event (written whenever the drawing changes).
std::vector<SeenItem> gui_now(const CityGame& game);
/// The first button drawn with this image, or with this text.
std::optional<SeenItem> button_with_image(const CityGame& game, const std::string& image);
std::optional<SeenItem> button_with_text(const CityGame& game, const std::string& text);
/// The last button drawn with this image: a chooser's row rather than a toggle showing the same.
std::optional<SeenItem> last_button_with_image(const CityGame& game, const std::string& image);
/// Whether any item of the GUI shows this image.
bool shows_image(const CityGame& game, const std::string& image);
bool shows_text(const CityGame& game, const std::string& text);

/// Presses and releases the pointer at (x, y) pixels and runs the frame in which the tap counts.
void tap_in_one_frame(CityGame& game, float x, float y);
/// The same, then one more frame, whose GUI pass draws what the tap changed.
void tap_at(CityGame& game, float x, float y);
/// Taps the middle of `item` (and runs the frame after); fails the test when there is none.
void tap(CityGame& game, const std::optional<SeenItem>& item, const std::string& what);
void tap_image(CityGame& game, const std::string& image);
void tap_text(CityGame& game, const std::string& text);

// The toggles, by their pictures' names.
inline const std::string level_toggle_prefix = "gui/level_image_";  // landscape; portrait: "gui/level_image_portrait_"
inline const std::string language_toggle = "gui/language_chooser_button";
inline const std::string help_toggle = "gui/help_controls_map_icon";
/// The level toggle, whichever level it shows.
std::optional<SeenItem> level_toggle(const CityGame& game);
/// The avatar toggle: the chosen avatar's picture, first drawn.
std::optional<SeenItem> avatar_toggle(const CityGame& game);
/// The toggles in column order: level, avatar, language, help.
std::vector<std::optional<SeenItem>> toggles(const CityGame& game);
bool menu_shown(const CityGame& game);

/// Answers the parental gate that is up now with its own answer, one key at a time.
void answer_gate(CityGame& game);

}  // namespace st::test
