// The real city with the HUD in view: what the trace's last "gui" event shows, taps at screen
// fractions, and the player moved about, for the HUD's scenario tests.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "../scenario/city_game.hpp"

namespace st::test {

class HudGame : public CityGame {
public:
    /// The screen is `width` x `height` pixels from the start.
    explicit HudGame(CityOptions options = {}, int width = 1280, int height = 720);

    /// The items drawn now (the last "gui" event of the trace).
    TraceEvent items() const;
    /// The first item drawn now whose text is `text` (or whose image is `image`), if any.
    std::optional<TraceEvent> item_with_text(const std::string& text) const;
    std::optional<TraceEvent> item_with_image(const std::string& image) const;
    /// The first item drawn now with the words of `text`, whatever lines a word wrap broke it into
    /// (and in whatever order: a wrapped Hebrew line starts from its right end).
    std::optional<TraceEvent> item_with_words(const std::string& text) const;
    /// The last item drawn now with a text, over the point (fx, fy) in fractions of the screen.
    std::optional<TraceEvent> item_at(float fx, float fy) const;
    /// The texts drawn now, in drawing order.
    std::vector<std::string> texts() const;

    /// A tap at (fx, fy), fractions of the screen from the top left, in the next frame; runs it
    /// and the frame after, which shows what the tap did.
    void tap(float fx, float fy);
    /// A finger going down at (fx, fy) and staying there, in the next frame; runs it.
    void press(float fx, float fy);
    /// That finger lifting, in the next frame; runs it and the frame after.
    void release(float fx, float fy);
    /// Puts the player at (x, z) on the ground, and runs a frame.
    void move_player_to(float x, float z);
    /// Somewhere on a street far from every place the HUD reacts to.
    void move_player_away() { move_player_to(10, -70); }
    /// How often `clip` was started on the player's voice source so far.
    int times_played(const std::string& clip) const;

private:
    void push(PointerEvent::Type type, float fx, float fy);
    std::vector<PointerEvent> pending_;  // in pixels
};

}  // namespace st::test
