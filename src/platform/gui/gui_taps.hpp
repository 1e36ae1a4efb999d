// Which button each pointer tapped, for an immediate-mode GUI whose button call must answer at once.
//
// The rule: a pointer's press and its release are each resolved against the buttons of the frame
// before, in drawing order, where the topmost button containing the point (the one drawn last)
// is the only one hit; a disabled button there still covers what lies under it. A button is known
// again in the next frame by its place among the frame's buttons and its rectangle. When the
// press and the release hit the same button, that button is tapped, and the button call of this
// frame's pass with the same place and rectangle answers true. So a tap goes to exactly one
// button whichever order the components draw in, and the mouse and every finger are tracked on
// their own: two fingers tap two buttons in the same frame, and a press that moves out and is
// released outside (or over another button) taps nothing. Nothing is hit in the first frame,
// which has no frame before it.
#pragma once
#include <vector>

#include "platform/gui/gui_rect.hpp"
#include "platform/input/input.hpp"

namespace st {

struct Screen;

/// A button of one frame's GUI: `place` counts the frame's buttons in drawing order from 0.
struct GuiButtonId {
    int place = -1;  // -1: no button
    GuiRect rect;
    bool valid() const { return place >= 0; }
    bool operator==(const GuiButtonId&) const = default;
};

/// A button as drawn, for the next frame's hit tests.
struct GuiButtonDrawn {
    GuiRect rect;
    bool enabled = true;
};

class GuiTapTracker {
public:
    /// Takes this frame's pointer events, in the order they happened, against `buttons_before`
    /// (the buttons of the frame before, in drawing order). Forgets the taps of the frame before.
    void take_events(const std::vector<PointerEvent>& events, const std::vector<GuiButtonDrawn>& buttons_before);

    /// A press and release on `button` completed this frame.
    bool tapped(const GuiButtonId& button) const;
    /// A pointer that went down on `button` is still down and inside it.
    bool held(const GuiButtonId& button) const;

private:
    struct Press {
        int pointer = 0;
        GuiButtonId target;
        float x = 0, y = 0;  // where the pointer is now
    };
    static GuiButtonId topmost_at(const std::vector<GuiButtonDrawn>& buttons, float x, float y);
    Press* press_of(int pointer);

    std::vector<Press> presses_;     // the pointers down now; capacity kept
    std::vector<GuiButtonId> taps_;  // this frame's; capacity kept
};

/// The pointer a scripted tap uses: the mouse, as a click would.
inline constexpr int scripted_tap_pointer = 0;

/// A tap at (fx, fy), fractions of the screen from the top left: a press and a release there in
/// this frame's input, so it counts in the same frame. Call it after the frame's input began.
void push_tap(Input& input, const Screen& screen, float fx, float fy);

}  // namespace st
