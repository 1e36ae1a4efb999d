#include "platform/gui/gui_free_place.hpp"

namespace st {
namespace {

// Touching edges do not overlap; the slack absorbs the rounding of bottom - height + height.
constexpr float slack_px = 0.01f;

bool overlaps(const GuiRect& a, const GuiRect& b, float gap) {
    const float g = gap - slack_px;
    return a.x < b.x + b.w + g && b.x - g < a.x + a.w && a.y < b.y + b.h + g && b.y - g < a.y + a.h;
}

}  // namespace

std::optional<GuiRect> lowest_free_place(float width, float height, float centre_x, float highest_top,
                                         float lowest_bottom, std::span<const GuiRect> obstacles, float gap) {
    std::optional<GuiRect> best;
    auto consider = [&](float bottom) {
        if (bottom > lowest_bottom || bottom - height < highest_top) return;
        if (best && bottom <= best->y + best->h) return;
        const GuiRect place{centre_x - width * 0.5f, bottom - height, width, height};
        for (const GuiRect& o : obstacles)
            if (overlaps(place, o, gap)) return;
        best = place;
    };
    consider(lowest_bottom);
    for (const GuiRect& o : obstacles) {
        consider(o.y - gap);                   // just above it
        consider(o.y + o.h + gap + height);    // just below it
    }
    return best;
}

}  // namespace st
