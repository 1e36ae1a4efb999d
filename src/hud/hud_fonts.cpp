#include "hud/hud_fonts.hpp"

#include <algorithm>
#include <cmath>

#include "platform/gui/gui_text_wrap.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/text/utf8.hpp"

namespace st {
namespace {

// DejaVu Sans, the game's font: a line is 1.17 em. A character's width is the GUI's estimate, by
// its kind, from the widest common letters of that kind (tests/hud measures every text the game
// shows with the real font against it); the GUI wraps its texts by the same estimate.
constexpr float line_height_em = 1.2f;
constexpr float ink_height_em = 0.95f;  // a line's capitals to its descenders

float width_em(char32_t c) { return gui_char_width_em(c); }
// The room the renderer leaves round a text: its padding inside every item, and a caption's plate.
constexpr float item_padding_px = 4.0f;
constexpr float plate_padding_em_x = 0.5f, plate_padding_em_y = 0.18f;
constexpr int caption_font_base = 16;
constexpr int smallest_font_px = 8;

}  // namespace

int hud_font_size(float text_scale, int base) {
    return static_cast<int>(text_scale * static_cast<float>(base));
}

TextShape text_shape(std::string_view utf8) {
    TextShape shape;
    if (utf8.empty()) return shape;
    shape.lines = 1;
    int line = 0;
    float line_em = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_codepoint(utf8, pos);
        if (c == '\n') {
            ++shape.lines;
            line = 0;
            line_em = 0;
            continue;
        }
        shape.widest_line = std::max(shape.widest_line, ++line);
        line_em += width_em(c);
        shape.widest_em = std::max(shape.widest_em, line_em);
    }
    return shape;
}

float text_width_px(const TextShape& shape, int font_size) { return shape.widest_em * static_cast<float>(font_size); }

float text_height_px(const TextShape& shape, int font_size) {
    if (shape.lines == 0) return 0;
    return (static_cast<float>(shape.lines - 1) * line_height_em + ink_height_em) * static_cast<float>(font_size);
}

int fitted_font_size(int wanted, const TextShape& shape, float width, float height) {
    if (shape.lines == 0) return wanted;
    // The renderer pads an item's sides, and clips its text only at the item's own edges.
    const float room_w = width - 2 * item_padding_px, room_h = height;
    int size = wanted;
    while (size > smallest_font_px && (text_width_px(shape, size) > room_w || text_height_px(shape, size) > room_h))
        --size;
    return size;
}

int fitted_wrapped_font_size(int wanted, int smallest, std::string_view text, float width, float height,
                             std::string& wrapped) {
    const float room_w = width - 2 * item_padding_px;
    int size = wanted;
    for (;; --size) {
        gui_wrap_text(text, room_w, size, wrapped);
        const TextShape shape = text_shape(wrapped);
        if (size <= smallest || (text_width_px(shape, size) <= room_w && text_height_px(shape, size) <= height)) break;
    }
    return size;
}

CaptionBlock caption_block(std::string_view caption, float text_scale) {
    return caption_block_at(caption, hud_font_size(text_scale, caption_font_base));
}

CaptionBlock caption_block_at(std::string_view caption, int font_size) {
    CaptionBlock block;
    const TextShape shape = text_shape(caption);
    block.font_size = font_size;
    const float em = static_cast<float>(block.font_size);
    block.width = text_width_px(shape, block.font_size) + 2 * (plate_padding_em_x * em + item_padding_px);
    block.height = static_cast<float>(shape.lines) * line_height_em * em + 2 * (plate_padding_em_y * em + item_padding_px);
    return block;
}

}  // namespace st
