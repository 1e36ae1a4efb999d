// A picture drawn on the CPU for the menu: soft-edged shapes (rounded plates, circles, rings,
// triangles, a padlock), other pictures laid over it, and text from the game's own font atlas,
// all blended over what is there, with transparency kept where nothing is drawn.
#pragma once
#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/render/font_atlas.hpp"
#include "platform/render/image.hpp"

namespace st::pictures {

/// Colours are straight (not premultiplied) RGBA, 0..1.
using Colour = glm::vec4;
Colour rgb(int r, int g, int b, float alpha = 1.0f);
/// `c` with its red, green and blue times `factor` (below 1 darker, above lighter).
Colour shade(Colour c, float factor);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }

    /// Blends `colour` at (x, y) with `coverage` 0..1.
    void blend(int x, int y, Colour colour, float coverage);
    /// Fills every pixel whose signed distance (pixels, negative inside) is below 0, with a one
    /// pixel soft edge.
    template <class Distance>
    void fill(Colour colour, float x0, float y0, float x1, float y1, Distance distance);

    void rounded_rect(float x0, float y0, float x1, float y1, float radius, Colour colour);
    void circle(float cx, float cy, float r, Colour colour);
    void ring(float cx, float cy, float r, float half_width, Colour colour);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Colour colour);
    void segment(glm::vec2 a, glm::vec2 b, float half_width, Colour colour);
    /// A padlock of height `h` whose body's middle bottom stands at (cx, bottom).
    void padlock(float cx, float bottom, float h, Colour body, Colour shackle);
    /// A soft shadow under a rounded rectangle.
    void shadow(float x0, float y0, float x1, float y1, float radius, float blur, float alpha);

    /// `picture` scaled into the box, keeping its shape, centred; `tint` multiplies it.
    void draw(const Image& picture, float x0, float y0, float x1, float y1, Colour tint = Colour(1.0f));

    /// Text laid out by `font` at `size_px`, its box's top left at (x, y) (or its middle at x when
    /// centred). Returns the width it took.
    float text(const FontAtlas& font, std::string_view utf8, float size_px, float x, float y, Colour colour,
               bool centred = false);
    /// The text's width and height at `size_px`.
    static glm::vec2 measure(const FontAtlas& font, std::string_view utf8, float size_px);

private:
    Image image_;
};

template <class Distance>
void Canvas::fill(Colour colour, float x0, float y0, float x1, float y1, Distance distance) {
    const int ix0 = std::max(0, static_cast<int>(x0) - 2), iy0 = std::max(0, static_cast<int>(y0) - 2);
    const int ix1 = std::min(width() - 1, static_cast<int>(x1) + 2), iy1 = std::min(height() - 1, static_cast<int>(y1) + 2);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, colour, coverage);
        }
}

}  // namespace st::pictures
