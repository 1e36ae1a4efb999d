// Finding room on a busy screen: where a rectangle of a given size can go, centred on a column,
// without covering anything already there (buttons, controls, other texts). A caption strip uses
// it to sit as low as it can without hiding what a child might want to tap.
#pragma once
#include <optional>
#include <span>

#include "platform/gui/gui_rect.hpp"

namespace st {

/// Where a `width` x `height` rectangle centred on x = `centre_x` can go, overlapping none of
/// `obstacles`, with its top at `highest_top` or below and its bottom at `lowest_bottom` or
/// above: the lowest such place whose bottom lies on `lowest_bottom` or on an obstacle's top, or
/// whose top lies on an obstacle's bottom. Obstacles count as `gap` pixels larger on every side.
/// None when no such place is free. Allocates nothing; the cost grows with the square of the
/// obstacles' count (a screen holds a few dozen).
std::optional<GuiRect> lowest_free_place(float width, float height, float centre_x, float highest_top,
                                         float lowest_bottom, std::span<const GuiRect> obstacles, float gap = 0);

}  // namespace st
