// An RGBA picture in memory, rows from the top down: textures before upload, frames read back,
// screenshots. Reading and writing go through stb_image and stb_image_write.
#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/gtc/type_precision.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace st {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, the top row first

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = {0, 0, 0, 255});
    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y), y counted from the top.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 color);
};

/// The picture at half the width and height (rounded down, 1 at least), each pixel the mean of the
/// two by two it covers (of the two it covers where a side is one pixel long): the next level of
/// a texture's mipmaps. Made here rather than by the GL driver, whose software renderer
/// compiles a program for it on first use (some 40 ms at start-up).
Image half_size(const Image& image);

/// Whether a picture is drawn in flat colours (a few hundred at most, as a skin is painted) and is
/// opaque or cut out, never partly transparent: then 5 bits a colour and 1 of alpha keep it as it
/// is, in half the memory. A photograph or a soft-edged icon needs 8 bits a channel.
bool flat_and_cut_out(const Image& image);

/// Loads a PNG, JPEG, BMP or TGA as RGBA. On failure returns an empty image and says why in `error`.
Image load_image(const std::filesystem::path& file, std::string& error);

/// Writes `image` as a PNG; false (and why in `error`) when the file cannot be written.
bool save_png(const std::filesystem::path& file, const Image& image, std::string& error);
/// Writes RGBA rows stored from the bottom up (as GL reads a frame back) as an upright PNG.
bool save_png_bottom_up(const std::filesystem::path& file, int width, int height, const uint8_t* rgba, std::string& error);

/// The picture of a texture declared without a file: a pattern named by the last part of its
/// name ("checker", "stripes", "dots", "grid", "bricks"; "skin/checker" counts as "checker"),
/// otherwise one white pixel, which draws the material's colour alone.
Image procedural_texture(std::string_view texture_name);

}  // namespace st
