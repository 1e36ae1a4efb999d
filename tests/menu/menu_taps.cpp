/*
 * Reads what the GUI drew from the game's event trace and plays taps back through the engine's
 * input. The finders all go through gui_now, which turns the newest "gui" event into a list in
 * drawing order, and the tap helpers aim at the middle of what a finder returns. Nothing is
 * cached, so a lookup reflects the last recorded drawing, and an item found before a tap may be
 * out of date after it.
 */
#include "menu_taps.hpp"

#include <string>

#include "platform/input/input.hpp"

namespace st::test {

std::vector<SeenItem> gui_now(const CityGame& game) {
    std::vector<SeenItem> items;
    // Walks back from the newest event and stops at the first "gui" one, since older drawings are
    // no longer on screen. With no such event the list is empty.
    for (auto e = game.events.rbegin(); e != game.events.rend(); ++e) {
        if ((*e)["ev"] != "gui") continue;
        for (const auto& i : (*e)["items"]) {
            SeenItem s;
            s.kind = i["kind"];
            // Text and image may be missing from an item and then become empty. The fields read
            // with plain brackets have no such fallback and must be present.
            s.text = i.value("text", "");
            s.image = i.value("image", "");
            s.align = i["align"];
            s.x = i["rect"][0];
            s.y = i["rect"][1];
            s.w = i["rect"][2];
            s.h = i["rect"][3];
            s.font = i["font"];
            s.enabled = i["enabled"];
            items.push_back(std::move(s));
        }
        break;
    }
    return items;
}

namespace {

// Drawing order decides between several matches. A disabled button is returned too, so a caller
// that cares must look at enabled.
std::optional<SeenItem> first_button(const CityGame& game, const std::function<bool(const SeenItem&)>& wanted) {
    for (const SeenItem& item : gui_now(game))
        if (item.kind == "button" && wanted(item)) return item;
    return std::nullopt;
}

}  // namespace

std::optional<SeenItem> button_with_image(const CityGame& game, const std::string& image) {
    return first_button(game, [&](const SeenItem& i) { return i.image == image; });
}

std::optional<SeenItem> last_button_with_image(const CityGame& game, const std::string& image) {
    std::optional<SeenItem> last;
    // Runs to the end so that later matches replace earlier ones. If the image is drawn on one
    // button only, this gives the same item as button_with_image.
    for (const SeenItem& item : gui_now(game))
        if (item.kind == "button" && item.image == image) last = item;
    return last;
}

std::optional<SeenItem> button_with_text(const CityGame& game, const std::string& text) {
    return first_button(game, [&](const SeenItem& i) { return i.text == text; });
}

bool shows_image(const CityGame& game, const std::string& image) {
    for (const SeenItem& item : gui_now(game))
        if (item.image == image) return true;
    return false;
}

bool shows_text(const CityGame& game, const std::string& text) {
    for (const SeenItem& item : gui_now(game))
        if (item.text == text) return true;
    return false;
}

void tap_in_one_frame(CityGame& game, float x, float y) {
    Input& input = game.engine->input();
    // Both events are queued before the frame runs, so the press and the release reach the game
    // together, in that order.
    input.push_pointer({PointerEvent::Type::Down, 0, x, y});
    input.push_pointer({PointerEvent::Type::Up, 0, x, y});
    game.engine->frame();
}

void tap_at(CityGame& game, float x, float y) {
    tap_in_one_frame(game, x, y);
    game.engine->frame();
}

void tap(CityGame& game, const std::optional<SeenItem>& item, const std::string& what) {
    // A failed ASSERT leaves only this function, so the calling test continues unless it checks
    // for the failure itself.
    ASSERT_TRUE(item.has_value()) << "no button " << what << " on screen";
    tap_at(game, item->x + item->w / 2, item->y + item->h / 2);
}

void tap_image(CityGame& game, const std::string& image) { tap(game, button_with_image(game, image), image); }

void tap_text(CityGame& game, const std::string& text) { tap(game, button_with_text(game, text), "\"" + text + "\""); }

std::optional<SeenItem> level_toggle(const CityGame& game) {
    // rfind with position 0 matches only at the start of the name, so this is a prefix test that
    // also accepts the portrait pictures.
    return first_button(game, [](const SeenItem& i) { return i.image.rfind(level_toggle_prefix, 0) == 0; });
}

std::optional<SeenItem> avatar_toggle(const CityGame& game) {
    return first_button(game, [](const SeenItem& i) { return i.image.rfind("gui/avatar_button_", 0) == 0; });
}

std::vector<std::optional<SeenItem>> toggles(const CityGame& game) {
    // A toggle that is not drawn stays as an empty entry, so the positions keep their meaning.
    return {level_toggle(game), avatar_toggle(game), button_with_image(game, language_toggle),
            button_with_image(game, help_toggle)};
}

bool menu_shown(const CityGame& game) { return button_with_image(game, language_toggle).has_value(); }

void answer_gate(CityGame& game) {
    GameController& shell = game.shell();
    ASSERT_TRUE(shell.gateAppear);
    // The answer is read before any tap, because the last digit closes the gate. It is padded to
    // the number of digits needed: 7 with two digits needed is typed as 0, then 7.
    std::string digits = std::to_string(shell.gate.answer());
    while (static_cast<int>(digits.size()) < shell.gate.digits_needed()) digits.insert(digits.begin(), '0');
    for (char d : digits) tap_text(game, std::string(1, d));
}

}  // namespace st::test
