// Font sizes of the HUD: the text scale times each element's base size, truncated, and made
// smaller only where a text would otherwise be cut off by its rectangle (a short landscape
// screen with the scale of a wide one), since a text cut off is a text a child cannot read.
#pragma once
#include <string>
#include <string_view>

namespace st {

/// The text scale times `base`, truncated to a whole number.
int hud_font_size(float text_scale, int base);

/// How many lines a text has, how many characters (not bytes) its longest line holds, and how
/// wide its widest line is in ems, estimated on the generous side.
struct TextShape {
    int lines = 0;
    int widest_line = 0;
    float widest_em = 0;
};
TextShape text_shape(std::string_view utf8);

/// What a text of this shape takes at `font_size` pixels, estimated on the generous side from
/// the font's line height and its widest common letters.
float text_width_px(const TextShape& shape, int font_size);
float text_height_px(const TextShape& shape, int font_size);

/// `wanted`, or the largest smaller size at which the text fits a rectangle `width` wide (less
/// the renderer's padding) with `height` pixels for its lines' ink.
int fitted_font_size(int wanted, const TextShape& shape, float width, float height);

/// `wanted`, or the largest smaller size, but not below `smallest`, at which `text` broken at
/// spaces to the width (as a label with word wrap breaks it) fits a rectangle `width` x `height`;
/// the broken text at that size is left in `wrapped` (its storage reused).
int fitted_wrapped_font_size(int wanted, int smallest, std::string_view text, float width, float height,
                             std::string& wrapped);

/// The caption strip of a voice line: its font and the size of its plate, in pixels.
struct CaptionBlock {
    int font_size = 0;
    float width = 0, height = 0;
};
CaptionBlock caption_block(std::string_view caption, float text_scale);
/// The same at a font size of its own (a caption made smaller to find room).
CaptionBlock caption_block_at(std::string_view caption, int font_size);

}  // namespace st
