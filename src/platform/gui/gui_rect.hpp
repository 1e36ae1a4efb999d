// A rectangle of the GUI in screen pixels, y growing downwards (the game's rectangles count from
// the top left of the screen).
#pragma once

namespace st {

struct GuiRect {
    float x = 0, y = 0, w = 0, h = 0;

    static constexpr GuiRect from_corners(float left, float top, float right, float bottom) {
        return {left, top, right - left, bottom - top};
    }
    /// Half-open, so two buttons side by side never share a pixel; a rectangle with a negative
    /// or zero size holds no point.
    constexpr bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool operator==(const GuiRect&) const = default;
};

}  // namespace st
