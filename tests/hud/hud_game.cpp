/*
 * Lets a test act as the player and read the HUD back from the trace. Pointer events queue in
 * pending_ and reach the engine only when its input hook runs, so queuing alone changes nothing.
 * The lookups go through items(), which sees the newest "gui" event, so state set directly on the
 * game shows up there only after a further frame has drawn it.
 */
#include "hud_game.hpp"

#include <algorithm>
#include <sstream>

#include "platform/gui/gui_taps.hpp"

namespace st::test {

HudGame::HudGame(CityOptions options, int width, int height) : CityGame(std::move(options)) {
    engine->services().screen = Screen{width, height};
    // The hook holds this, so the object must stay at its address while the engine can call it.
    // Clearing the queue after the hand-over delivers each event once.
    engine->on_input = [this] {
        for (const PointerEvent& e : pending_) engine->input().push_pointer(e);
        pending_.clear();
    };
}

TraceEvent HudGame::items() const {
    // Searching from the end finds the newest drawing without reading the whole trace; before the
    // first one the result is an empty array, so the lookups find nothing.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if ((*it)["ev"] == "gui") return (*it)["items"];
    return TraceEvent::array();
}

std::optional<TraceEvent> HudGame::item_with_text(const std::string& text) const {
    for (const TraceEvent& item : items())
        if (item.value("text", "") == text) return item;
    return std::nullopt;
}

std::optional<TraceEvent> HudGame::item_with_words(const std::string& text) const {
    // A wrapped Hebrew line puts its right end first, so the words are compared, not their order.
    auto words_of = [](const std::string& t) {
        std::vector<std::string> words;
        std::istringstream in(t);
        for (std::string w; in >> w;) words.push_back(w);
        // Sorting drops the order but keeps repeats, so "a b a" matches "b a a" and not "a b".
        std::sort(words.begin(), words.end());
        return words;
    };
    const std::vector<std::string> words = words_of(text);
    for (const TraceEvent& item : items())
        if (item.contains("text") && words_of(item.value("text", "")) == words) return item;
    return std::nullopt;
}

std::optional<TraceEvent> HudGame::item_with_image(const std::string& image) const {
    for (const TraceEvent& item : items())
        if (item.value("image", "") == image) return item;
    return std::nullopt;
}

std::optional<TraceEvent> HudGame::item_at(float fx, float fy) const {
    const Screen& screen = engine->services().screen;
    const double x = fx * screen.width, y = fy * screen.height;
    std::optional<TraceEvent> found;
    for (const TraceEvent& item : items()) {
        const auto r = item["rect"].get<std::vector<double>>();
        // Right and bottom edges are outside, so neighbours sharing an edge do not both match.
        // Later items overwrite earlier ones, which yields the topmost.
        if (item.contains("text") && x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3]) found = item;
    }
    return found;
}

std::vector<std::string> HudGame::texts() const {
    std::vector<std::string> out;
    for (const TraceEvent& item : items())
        if (item.contains("text")) out.push_back(item["text"]);
    return out;
}

void HudGame::push(PointerEvent::Type type, float fx, float fy) {
    const Screen& screen = engine->services().screen;
    // Fractions become pixels here: (0.5, 0.5) on 1280x720 is (640, 360).
    pending_.push_back({type, scripted_tap_pointer, fx * static_cast<float>(screen.width), fy * static_cast<float>(screen.height)});
}

void HudGame::tap(float fx, float fy) {
    push(PointerEvent::Type::Down, fx, fy);
    push(PointerEvent::Type::Up, fx, fy);
    engine->frame();
    engine->frame();
}

void HudGame::press(float fx, float fy) {
    push(PointerEvent::Type::Down, fx, fy);
    engine->frame();
}

void HudGame::release(float fx, float fy) {
    push(PointerEvent::Type::Up, fx, fy);
    engine->frame();
    engine->frame();
}

void HudGame::move_player_to(float x, float z) {
    player_object()->set_position({x, 0, z});
    engine->frame();
}

int HudGame::times_played(const std::string& clip) const {
    int n = 0;
    for (const std::string& c : clips_on("Player#0")) n += c == clip;
    return n;
}

}  // namespace st::test
