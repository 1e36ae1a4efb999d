// One signed-distance-field glyph atlas that serves every text size, Latin and Hebrew alike,
// and the layout of a UTF-8 text into glyph quads. Built once from a TrueType font with
// stb_truetype; nothing here touches GL.
//
// Texts are drawn left to right exactly as stored (Hebrew is stored in visual order already) and
// lines break only at "\n".
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace st {

/// One glyph, measured in ems from the pen on the baseline, y growing downwards.
struct Glyph {
    float advance = 0;                    // how far the pen moves
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the quad around the glyph's field (padding included)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // where that quad lies in the atlas
    bool visible = false;                 // false for spaces: nothing to draw
};

/// A glyph placed in a laid-out text, in pixels from the text's top left, y growing downwards.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

enum class TextAlign { Left, Center };

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0;   // of the widest line
    float height = 0;  // lines times the line height
    void clear() { quads.clear(); width = height = 0; }  // keeps the capacity
};

class FontAtlas {
public:
    /// The codepoints every atlas holds: printable ASCII, Latin-1, Hebrew letters and points.
    static std::vector<char32_t> default_codepoints();

    /// Builds the atlas from a TrueType file. On failure returns nullptr and says why in `error`.
    static std::unique_ptr<FontAtlas> build(const std::filesystem::path& font_file, std::string& error,
                                            const std::vector<char32_t>& codepoints = default_codepoints());

    /// The glyph of a codepoint, or nullptr when the atlas does not hold it.
    const Glyph* find(char32_t codepoint) const;
    /// The glyph to draw for a codepoint: its own, or the font's "missing glyph" box.
    const Glyph& glyph_for(char32_t codepoint) const;

    float ascent_em() const { return ascent_em_; }
    float descent_em() const { return descent_em_; }  // below the baseline: positive
    float line_height_em() const { return line_height_em_; }

    /// Lays `utf8` out at `size_px` pixels per em, each line aligned within the widest one.
    void layout(std::string_view utf8, float size_px, TextAlign align, TextLayout& out) const;
    /// The width and height `utf8` takes at `size_px`.
    void measure(std::string_view utf8, float size_px, float& width, float& height) const;

    // The atlas picture: one byte a pixel, 128 on a glyph's outline, more inside, falling by
    // field_per_em() (read as 0 to 1) an em away from the outline, down to 0 at field_reach_em().
    static float outline_field();
    static float field_per_em();
    static float field_reach_em();
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    FontAtlas() = default;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph missing_;
    float ascent_em_ = 0.8f, descent_em_ = 0.2f, line_height_em_ = 1.2f;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

/// Where the default font lies (DejaVu Sans from fonts-dejavu-core).
std::filesystem::path default_font_file();

}  // namespace st
