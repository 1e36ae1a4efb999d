#include "platform/gui/gui_text_wrap.hpp"
#include "platform/text/utf8.hpp"

namespace st {
namespace {

bool is_hebrew_letter(char32_t c) { return c >= 0x05D0 && c <= 0x05EA; }

/// Appends one stored line to `out` broken into pieces of whole words, each filled greedily from
/// the end the line is read from, in reading order (the first piece read comes first).
void wrap_line(std::string_view line, float width_px, int font_size, std::string& out) {
    const bool from_right = gui_line_reads_right_to_left(line);
    // Words are runs between spaces; what is left to break is line[rest_begin, rest_end).
    size_t rest_begin = 0, rest_end = line.size();
    bool first_piece = true;
    while (true) {
        while (rest_begin < rest_end && line[rest_begin] == ' ') ++rest_begin;
        while (rest_end > rest_begin && line[rest_end - 1] == ' ') --rest_end;
        if (rest_begin >= rest_end) break;
        const std::string_view rest = line.substr(rest_begin, rest_end - rest_begin);
        size_t piece_len = 0;  // bytes of `rest` taken, from the reading end
        if (!from_right) {
            size_t pos = 0;
            while (pos < rest.size()) {
                size_t word_end = rest.find(' ', pos);
                if (word_end == std::string_view::npos) word_end = rest.size();
                // The piece measured whole, as a caller measures the line it gets.
                if (piece_len != 0 && gui_text_width_px(rest.substr(0, word_end), font_size) > width_px) break;
                piece_len = word_end;
                pos = word_end;
                while (pos < rest.size() && rest[pos] == ' ') ++pos;
            }
            if (!first_piece) out += '\n';
            out.append(rest.substr(0, piece_len));
            rest_begin += piece_len;
        } else {
            size_t pos = rest.size();  // the piece is rest[piece_begin, size)
            size_t piece_begin = rest.size();
            while (pos > 0) {
                size_t word_begin = rest.rfind(' ', pos - 1);
                word_begin = word_begin == std::string_view::npos ? 0 : word_begin + 1;
                if (piece_begin != rest.size() && gui_text_width_px(rest.substr(word_begin), font_size) > width_px) break;
                piece_begin = word_begin;
                pos = word_begin;
                while (pos > 0 && rest[pos - 1] == ' ') --pos;
            }
            if (!first_piece) out += '\n';
            out.append(rest.substr(piece_begin));
            rest_end = rest_begin + piece_begin;
        }
        first_piece = false;
    }
}

}  // namespace

float gui_char_width_em(char32_t c) {
    // The widest common letters of each kind in DejaVu Sans, so an estimate is never short.
    if (c >= 'A' && c <= 'Z') return 0.8f;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return 0.64f;
    if (c == ' ') return 0.32f;
    if (c < 128) return 0.5f;  // punctuation
    return 0.72f;              // Hebrew letters and the rest
}

float gui_text_width_px(std::string_view line, int font_size) {
    float em = 0;
    for (size_t pos = 0; pos < line.size();) em += gui_char_width_em(next_codepoint(line, pos));
    return em * static_cast<float>(font_size);
}

bool gui_line_reads_right_to_left(std::string_view line) {
    for (size_t pos = 0; pos < line.size();)
        if (is_hebrew_letter(next_codepoint(line, pos))) return true;
    return false;
}

void gui_wrap_text(std::string_view text, float width_px, int font_size, std::string& out) {
    out.clear();
    size_t begin = 0;
    while (true) {
        const size_t end = text.find('\n', begin);
        const std::string_view line = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (gui_text_width_px(line, font_size) <= width_px) out.append(line);  // fits: kept as it is, spaces too
        else wrap_line(line, width_px, font_size, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        begin = end + 1;
    }
}

}  // namespace st
