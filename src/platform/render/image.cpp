/*
 * Keeps pictures as packed RGBA bytes, four a pixel, row after row, and does the processor's share
 * of the work on them. Pictures come from a file through stb_image or from a pattern chosen by
 * name, and go out as PNG files with rows in either order. Halving and the colour test prepare
 * them for upload as textures. The file functions fill error only when they fail, which the caller
 * sees as an empty image or false.
 */
#include "platform/render/image.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

namespace st {

Image::Image(int w, int h, glm::u8vec4 fill) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], &fill[0], 4);
}

// The caller must keep x and y inside the picture, as the asserts vanish with NDEBUG. Pixel (2, 1)
// of a picture 10 wide starts at byte (1 * 10 + 2) * 4 = 48.
glm::u8vec4 Image::at(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, glm::u8vec4 color) {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    std::memcpy(&rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], &color[0], 4);
}

// Averages blocks of 2x2 pixels. Sides round down as GL's mipmap sizes do, so a width of 5 becomes
// 2 and its last column is not read.
Image half_size(const Image& image) {
    const int w = std::max(image.width / 2, 1), h = std::max(image.height / 2, 1);
    Image out(w, h);
    if (image.empty()) return out;
    for (int y = 0; y < h; ++y) {
        // The clamp matters for a side of 1: the second row would be row 1, so row 0 is counted
        // twice instead.
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            const uint8_t* p[4] = {&image.rgba[(static_cast<size_t>(y0) * image.width + x0) * 4],
                                   &image.rgba[(static_cast<size_t>(y0) * image.width + x1) * 4],
                                   &image.rgba[(static_cast<size_t>(y1) * image.width + x0) * 4],
                                   &image.rgba[(static_cast<size_t>(y1) * image.width + x1) * 4]};
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Adding 2 rounds to nearest: 255, 255, 255 and 254 sum to 1019, which gives 255
            // rather than 254.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

// True when every alpha is 0 or 255 and there are at most 1024 distinct colours, counting alpha as
// part of the colour. An empty picture passes.
bool flat_and_cut_out(const Image& image) {
    constexpr size_t most_colours = 1024;
    std::vector<uint32_t> seen;  // sorted
    seen.reserve(64);
    uint32_t last = 0;
    bool any = false;
    const size_t pixels = image.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        if (p[3] != 0 && p[3] != 255) return false;
        const uint32_t colour = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        // Without any, a first pixel of transparent black would match the initial 0 in last and go
        // uncounted.
        if (any && colour == last) continue;  // flat areas: the same as the pixel before
        any = true;
        last = colour;
        const auto at = std::lower_bound(seen.begin(), seen.end(), colour);
        if (at != seen.end() && *at == colour) continue;
        // Only a colour not yet in the list gets here, so the 1025th distinct one ends the scan.
        if (seen.size() == most_colours) return false;
        seen.insert(at, colour);
    }
    return true;
}


Image load_image(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver four bytes a pixel whatever the file holds, which the copy
    // below relies on.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = file.string() + ": cannot read the image (" + (why ? why : "unknown reason") +
                "); expected a PNG, JPEG, BMP or TGA file";
        return {};
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

bool save_png(const std::filesystem::path& file, const Image& image, std::string& error) {
    assert(!image.empty());
    stbi_flip_vertically_on_write(0);  // rows are already top-down
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = file.string() + ": cannot write the PNG (is the folder there and writable?)";
        return false;
    }
    return true;
}

bool save_png_bottom_up(const std::filesystem::path& file, int width, int height, const uint8_t* rgba, std::string& error) {
    assert(width > 0 && height > 0);
    stbi_flip_vertically_on_write(1);
    const int written = stbi_write_png(file.string().c_str(), width, height, 4, rgba, width * 4);
    // The flip flag is global to stb's writer, so it is put back before the result is looked at,
    // on failure too.
    stbi_flip_vertically_on_write(0);
    if (!written) {
        error = file.string() + ": cannot write the PNG (is the folder there and writable?)";
        return false;
    }
    return true;
}

namespace {

// Soft, friendly two-tone patterns: white and a light grey, so the material's colour shows through.
constexpr glm::u8vec4 light{255, 255, 255, 255};
constexpr glm::u8vec4 shade{200, 200, 205, 255};

Image pattern(int size, auto&& pick) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.set(x, y, pick(x, y) ? shade : light);
    return image;
}

}  // namespace

// Only the part after the last slash counts, and only its beginning: "a/checker_2" gives the
// checker. An unknown name gives one white pixel.
Image procedural_texture(std::string_view texture_name) {
    const size_t slash = texture_name.find_last_of('/');
    const std::string_view kind = slash == std::string_view::npos ? texture_name : texture_name.substr(slash + 1);
    auto starts = [&](std::string_view word) { return kind.substr(0, word.size()) == word; };
    // Squares of 16 pixels: (20, 4) gives 1 + 0, odd, so it is shaded. Four squares a side let the
    // pattern repeat without a seam.
    if (starts("checker")) return pattern(64, [](int x, int y) { return ((x / 16) + (y / 16)) % 2 == 1; });
    if (starts("stripes")) return pattern(64, [](int x, int) { return (x / 8) % 2 == 1; });
    if (starts("grid")) return pattern(64, [](int x, int y) { return x % 32 < 2 || y % 32 < 2; });
    if (starts("dots"))
        return pattern(64, [](int x, int y) {
            // Distance from the centre of a 16 pixel cell; the dot stays within a radius of 4, so
            // (12, 8), with 16, is already outside.
            const int dx = x % 16 - 8, dy = y % 16 - 8;
            return dx * dx + dy * dy < 16;
        });
    if (starts("bricks"))
        return pattern(64, [](int x, int y) {
            const int row = y / 16;
            // Odd rows move by half a brick: the upright joints start at x = 0 and 32 in row 0, at
            // 16 and 48 in row 1.
            const int shifted = x + (row % 2) * 16;
            return y % 16 < 2 || shifted % 32 < 2;
        });
    return Image(1, 1, light);
}

}  // namespace st
