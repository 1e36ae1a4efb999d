/*
 * Bakes a TrueType font's glyphs into one distance-field picture and lays texts out with the
 * metrics gathered on the way. build() runs in stages over one vector: fields are computed on
 * several threads, places are assigned in shelves, then the fields are copied into the atlas and
 * freed. Metrics are kept in ems, so layout() and measure() serve any size by multiplying with
 * size_px. Those two walk a text by the same rules and have to stay in step, or a measured box no
 * longer fits its text.
 */
#include "platform/render/font_atlas.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/text/utf8.hpp"

namespace st {

namespace {

// The field is baked at 48 pixels an em with 6 pixels of distance on each side of the outline:
// enough to stay crisp when drawn at 150 px and smooth when drawn at 5 px.
constexpr float bake_px = 48.0f;
constexpr int field_padding_px = 6;
constexpr unsigned char on_edge_value = 128;
// Derived from the padding so that the field runs out just where the padding ends: 128 / 6 is
// about 21.3 a pixel, which leaves 0 six pixels outside the outline.
constexpr float distance_scale = static_cast<float>(on_edge_value) / static_cast<float>(field_padding_px);
constexpr int atlas_width = 1024;
constexpr int cell_gap_px = 1;
constexpr size_t max_bake_threads = 4;

// One glyph between the stages of build(). The field is allocated by stb_truetype and has to be
// freed with stbtt_FreeSDF; it stays null for a glyph without an outline, such as a space.
struct Baked {
    char32_t codepoint;
    int glyph_index;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* field = nullptr;
    float advance_em = 0;
};

}  // namespace

std::vector<char32_t> FontAtlas::default_codepoints() {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7E; ++c) out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (char32_t c = 0x5B0; c <= 0x5C7; ++c) out.push_back(c);
    for (char32_t c = 0x5D0; c <= 0x5EA; ++c) out.push_back(c);
    // Punctuation the texts use: Hebrew's geresh and gershayim, dashes, curly quotes, the ellipsis.
    for (char32_t c : {0x5F3, 0x5F4, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026}) out.push_back(c);
    return out;
}

std::filesystem::path default_font_file() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::unique_ptr<FontAtlas> FontAtlas::build(const std::filesystem::path& font_file, std::string& error,
                                            const std::vector<char32_t>& codepoints) {
    std::ifstream in(font_file, std::ios::binary);
    if (!in) {
        error = font_file.string() + ": cannot open the font (install fonts-dejavu-core)";
        return nullptr;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // The font info keeps pointing into data, so data has to outlive every stb call below.
    if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = font_file.string() + ": not a TrueType font";
        return nullptr;
    }
    // Font units times scale give baked pixels, and dividing by bake_px gives ems. With 2048 units
    // an em, an ascent of 1901 units is 44.6 pixels, or 0.928 em.
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, bake_px);
    int ascent = 0, descent = 0, line_gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &line_gap);

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->ascent_em_ = static_cast<float>(ascent) * scale / bake_px;
    atlas->descent_em_ = static_cast<float>(-descent) * scale / bake_px;
    atlas->line_height_em_ = static_cast<float>(ascent - descent + line_gap) * scale / bake_px;

    // Bake every field first (index 0 stands for the missing glyph), then pack them in shelves.
    std::vector<Baked> baked;
    baked.push_back({0, 0});
    for (char32_t c : codepoints) {
        // Index 0 means the font lacks the codepoint. It is left out here, and glyph_for() falls
        // back to the missing glyph.
        const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(c));
        if (index != 0) baked.push_back({c, index});
    }
    // The fields are most of the start-up's own work and independent of each other: baked on a
    // few threads (the font is only read), each taking every n-th glyph.
    auto bake = [&](size_t first, size_t step) {
        // No lock is needed because no two threads touch the same element: with a step of 4,
        // thread 1 takes 1, 5, 9 and so on. The vector must not grow while they run.
        for (size_t i = first; i < baked.size(); i += step) {
            Baked& b = baked[i];
            int advance = 0, left_bearing = 0;
            stbtt_GetGlyphHMetrics(&font, b.glyph_index, &advance, &left_bearing);
            b.advance_em = static_cast<float>(advance) * scale / bake_px;
            b.field = stbtt_GetGlyphSDF(&font, scale, b.glyph_index, field_padding_px, on_edge_value, distance_scale,
                                        &b.w, &b.h, &b.xoff, &b.yoff);
        }
    };
    // hardware_concurrency() may be 0 when the count is unknown; the lower bound keeps the calling
    // thread at work.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, max_bake_threads);
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < workers; ++k) helpers.emplace_back(bake, k, workers);
    bake(0, workers);
    // Packing reads the sizes the threads write, so all of them must have finished first.
    for (std::thread& t : helpers) t.join();
    int x = cell_gap_px, y = cell_gap_px, shelf = 0;
    std::vector<std::pair<int, int>> places(baked.size());
    for (size_t i = 0; i < baked.size(); ++i) {
        if (!baked[i].field) continue;
        // A cell that would pass the right edge opens a new shelf under the tallest cell of this
        // one. At x = 980 a cell 50 wide needs 1031 columns, so it moves to x = 1; from y = 1 with
        // a shelf of 40, y becomes 42.
        if (x + baked[i].w + cell_gap_px > atlas_width) {
            x = cell_gap_px;
            y += shelf + cell_gap_px;
            shelf = 0;
        }
        places[i] = {x, y};
        x += baked[i].w + cell_gap_px;
        shelf = std::max(shelf, baked[i].h);
    }
    // The height is the smallest power of two that holds the last shelf: y = 300 with a shelf of
    // 60 needs 361 rows and gets 512.
    int height = 1;
    while (height < y + shelf + cell_gap_px) height *= 2;
    atlas->width_ = atlas_width;
    atlas->height_ = height;
    atlas->pixels_.assign(static_cast<size_t>(atlas_width) * static_cast<size_t>(height), 0);

    for (size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        Glyph g;
        g.advance = b.advance_em;
        if (b.field) {
            const auto [px, py] = places[i];
            for (int row = 0; row < b.h; ++row)
                std::copy_n(b.field + row * b.w, b.w,
                            atlas->pixels_.begin() + (static_cast<ptrdiff_t>(py + row) * atlas_width + px));
            g.visible = true;
            // Offsets count from the pen on the baseline with y down, so whatever rises above it
            // is negative: a yoff of -36 is -0.75 em.
            g.x0 = static_cast<float>(b.xoff) / bake_px;
            g.y0 = static_cast<float>(b.yoff) / bake_px;
            g.x1 = static_cast<float>(b.xoff + b.w) / bake_px;
            g.y1 = static_cast<float>(b.yoff + b.h) / bake_px;
            g.u0 = static_cast<float>(px) / atlas_width;
            g.v0 = static_cast<float>(py) / static_cast<float>(height);
            g.u1 = static_cast<float>(px + b.w) / atlas_width;
            g.v1 = static_cast<float>(py + b.h) / static_cast<float>(height);
            stbtt_FreeSDF(b.field, nullptr);
        }
        // The missing glyph stays out of the map, so its filler codepoint 0 does not become a
        // findable entry.
        if (i == 0) atlas->missing_ = g;
        else atlas->glyphs_[b.codepoint] = g;
    }
    return atlas;
}

float FontAtlas::outline_field() { return static_cast<float>(on_edge_value) / 255.0f; }
// 21.3 a pixel times 48 pixels an em, over 255, is about 4.02 an em.
float FontAtlas::field_per_em() { return distance_scale * bake_px / 255.0f; }
float FontAtlas::field_reach_em() { return static_cast<float>(field_padding_px) / bake_px; }

const Glyph* FontAtlas::find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// A tab is as wide as one space; there are no tab stops.
const Glyph& FontAtlas::glyph_for(char32_t codepoint) const {
    if (codepoint == '\t') codepoint = ' ';
    const Glyph* g = find(codepoint);
    return g ? *g : missing_;
}

// The baseline starts one ascent down, so y = 0 is the top of the text. An empty text gives no
// quads and no width, but the height of one line.
void FontAtlas::layout(std::string_view utf8, float size_px, TextAlign align, TextLayout& out) const {
    out.clear();
    const float line_px = line_height_em_ * size_px;
    float pen_x = 0, baseline = ascent_em_ * size_px;
    size_t line_first = 0;
    int lines = 1;
    auto finish_line = [&] {
        out.width = std::max(out.width, pen_x);
        // A centred line is centred on 0 now and moved to the middle of the widest line at the end.
        if (align == TextAlign::Center)
            for (size_t i = line_first; i < out.quads.size(); ++i) out.quads[i].x0 -= pen_x * 0.5f, out.quads[i].x1 -= pen_x * 0.5f;
        line_first = out.quads.size();
    };
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_codepoint(utf8, pos);
        if (c == '\r') continue;
        if (c == '\n') {
            finish_line();
            pen_x = 0;
            baseline += line_px;
            ++lines;
            continue;
        }
        const Glyph& g = glyph_for(c);
        if (g.visible)
            out.quads.push_back({pen_x + g.x0 * size_px, baseline + g.y0 * size_px, pen_x + g.x1 * size_px,
                                 baseline + g.y1 * size_px, g.u0, g.v0, g.u1, g.v1});
        pen_x += g.advance * size_px;
    }
    // The last line has no newline to close it.
    finish_line();
    out.height = static_cast<float>(lines) * line_px;
    // With lines of 100 and 60 pixels, the shorter one spans -30 to 30 before this shift and 20 to
    // 80 after it.
    if (align == TextAlign::Center)
        for (GlyphQuad& q : out.quads) q.x0 += out.width * 0.5f, q.x1 += out.width * 0.5f;
}

// Adds up the same advances as layout() without building quads, so alignment plays no part.
void FontAtlas::measure(std::string_view utf8, float size_px, float& width, float& height) const {
    float pen_x = 0;
    int lines = 1;
    width = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_codepoint(utf8, pos);
        if (c == '\r') continue;
        if (c == '\n') {
            width = std::max(width, pen_x);
            pen_x = 0;
            ++lines;
            continue;
        }
        pen_x += glyph_for(c).advance * size_px;
    }
    width = std::max(width, pen_x);
    height = static_cast<float>(lines) * line_height_em_ * size_px;
}

}  // namespace st
