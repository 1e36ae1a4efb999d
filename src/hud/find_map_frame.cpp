#include "hud/find_map_frame.hpp"

#include <algorithm>

namespace st::find_map {
namespace {

// The padding the GUI's renderer leaves inside every item: a tenth of its shorter side, at most
// 4 pixels (tests/hud checks it against the renderer's own layout).
constexpr float max_padding_px = 4.0f;

float aspect(bool portrait) {
    return portrait ? static_cast<float>(portrait_w) / portrait_h : static_cast<float>(landscape_w) / landscape_h;
}

}  // namespace

Frame frame(glm::vec2 ground_centre, float ground_half_side, bool portrait) {
    const float a = aspect(portrait);
    Frame f;
    f.centre = ground_centre;
    f.half_h = ground_half_side * framed_margin / std::min(a, 1.0f);
    f.half_w = f.half_h * a;
    return f;
}

glm::vec2 place_on_picture(const Frame& frame, glm::vec2 ground_xz) {
    return {0.5f + (ground_xz.x - frame.centre.x) / (2 * frame.half_w),
            0.5f - (ground_xz.y - frame.centre.y) / (2 * frame.half_h)};
}

GuiRect picture_in_button(const GuiRect& rect, bool portrait) {
    const float pad = std::max(0.0f, std::min(max_padding_px, std::min(rect.w, rect.h) * 0.1f));
    const float cw = std::max(rect.w - 2 * pad, 0.0f), ch = std::max(rect.h - 2 * pad, 0.0f);
    const float a = aspect(portrait);
    float ih = ch, iw = ch * a;
    if (iw > cw) {
        iw = cw;
        ih = iw / a;
    }
    return {rect.x + pad + (cw - iw) * 0.5f, rect.y + pad + (ch - ih) * 0.5f, iw, ih};
}

}  // namespace st::find_map
