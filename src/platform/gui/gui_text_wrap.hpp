// Word wrap for the GUI's long texts: a text's lines broken at spaces so that each fits a width,
// by an estimate of the game's font (DejaVu Sans) that errs on the wide side, so a wrapped line
// never runs past its rectangle in the real font.
//
// Hebrew is stored in visual order: a stored line reads from its right end to its left. Such a
// line is broken from its right end, so the words read first stay on the first line, and every
// piece stays a run of the stored line in its stored order: read from the top down and each
// line from the right, the text reads as it did on one line.
#pragma once
#include <string>
#include <string_view>

namespace st {

/// The room the renderer leaves between an item's sides and its text, in pixels (at most).
inline constexpr float gui_text_padding_px = 4.0f;

/// A character's width in ems, estimated on the generous side.
float gui_char_width_em(char32_t c);
/// The estimated width of a one-line text at `font_size` pixels.
float gui_text_width_px(std::string_view utf8_line, int font_size);
/// Whether a line holds a Hebrew letter (and is stored in visual order, reading from the right).
bool gui_line_reads_right_to_left(std::string_view utf8_line);

/// `text` with each of its lines broken at spaces so that none is wider than `width_px` at
/// `font_size`, written into `out` (whose storage is reused). The line breaks already in the text
/// stay; spaces at a new break are dropped; a word wider than the width stands on a line of its
/// own. `out` must not be `text`'s storage.
void gui_wrap_text(std::string_view text, float width_px, int font_size, std::string& out);

}  // namespace st
