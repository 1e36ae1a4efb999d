/*
 * Draws anti-aliased shapes, pictures and text into one RGBA image with straight, not
 * premultiplied, alpha. Shapes are described by signed distances in pixels, negative inside and
 * positive outside, which are handed to fill with a bounding box. Pictures and glyphs work out
 * their own coverage per pixel and pass it to blend, which composites over what is already there.
 * Calls therefore layer in the order they are made.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace st::pictures {

namespace {

// q is measured from the corner of the box shrunk by the radius: the first term handles points
// beyond that corner, the second points within. For a box from 0 to 10 with radius 2, the centre
// gives -5 and the sharp corner (10, 10) gives about 0.83, so it is cut off. The radius is limited
// to half the shorter side, so an oversized one gives fully round ends.
float box_distance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    radius = std::min({radius, hw, hh});
    const float qx = std::abs(px - cx) - hw + radius, qy = std::abs(py - cy) - hh + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping t keeps the nearest point between the ends, which gives strokes round caps. The
    // small floor avoids dividing by zero when a equals b; the result is then the distance to that
    // point.
    const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * t);
}

}  // namespace

// Channels are given as 0 to 255, but alpha is already 0 to 1.
Colour rgb(int r, int g, int b, float alpha) { return {r / 255.0f, g / 255.0f, b / 255.0f, alpha}; }

// Factors below 1 darken and those above 1 lighten until a channel reaches its limit; alpha is
// untouched.
Colour shade(Colour c, float factor) {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f), std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

Canvas::Canvas(int width, int height) : image_(width, height, {0, 0, 0, 0}) {}

void Canvas::blend(int x, int y, Colour colour, float coverage) {
    // Must come before the pixel address is formed. It also lets callers draw shapes that hang
    // over the border.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = &image_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4];
    const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    const float below = p[3] / 255.0f;
    const float out = a + below * (1 - a);
    for (int k = 0; k < 3; ++k) {
        // Dividing by the combined alpha turns the weighted sum back into straight colour.
        // Half-covered white over a clear pixel stays pure white with alpha 128, while over opaque
        // black it becomes grey 128 with alpha 255.
        const float mixed = (colour[k] * a + (p[k] / 255.0f) * below * (1 - a)) / std::max(out, 1e-6f);
        p[k] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
    }
    p[3] = static_cast<uint8_t>(std::lround(out * 255));
}

void Canvas::rounded_rect(float x0, float y0, float x1, float y1, float radius, Colour colour) {
    fill(colour, x0, y0, x1, y1, [&](float px, float py) { return box_distance(px, py, x0, y0, x1, y1, radius); });
}

void Canvas::circle(float cx, float cy, float r, Colour colour) {
    fill(colour, cx - r, cy - r, cx + r, cy + r, [&](float px, float py) { return std::hypot(px - cx, py - cy) - r; });
}

// r is the middle of the band, so the ring is twice half_width thick and reaches out to r +
// half_width.
void Canvas::ring(float cx, float cy, float r, float half_width, Colour colour) {
    const float outer = r + half_width;
    fill(colour, cx - outer, cy - outer, cx + outer, cy + outer,
         [&](float px, float py) { return std::abs(std::hypot(px - cx, py - cy) - r) - half_width; });
}

void Canvas::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Colour colour) {
    const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    // Takes the sign of the triangle's area so that the side tests below work for corners given in
    // either turning order.
    const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    fill(colour, x0, y0, x1, y1, [&](float px, float py) {
        const glm::vec2 p{px, py};
        // The distance to the nearest edge carries no sign; the inside test supplies it.
        const float d = std::min({segment_distance(p, a, b), segment_distance(p, b, c), segment_distance(p, c, a)});
        auto side = [&](glm::vec2 u, glm::vec2 v) { return ((v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x)) * winding; };
        const bool inside = side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0;
        return inside ? -d : d;
    });
}

void Canvas::segment(glm::vec2 a, glm::vec2 b, float half_width, Colour colour) {
    fill(colour, std::min(a.x, b.x) - half_width, std::min(a.y, b.y) - half_width, std::max(a.x, b.x) + half_width,
         std::max(a.y, b.y) + half_width, [&](float px, float py) { return segment_distance({px, py}, a, b) - half_width; });
}

// h is close to the whole height: with h = 100 the body takes 58, the straight legs 12 and the
// arch about 28. The shackle is drawn first and runs one pixel into the body, which then hides the
// joint.
void Canvas::padlock(float cx, float bottom, float h, Colour body, Colour shackle) {
    const float body_h = h * 0.58f, body_w = h * 0.72f;
    const float body_top = bottom - body_h;
    const float ring_r = body_w * 0.3f, ring_w = h * 0.065f;
    // The shackle: an upside-down U standing on the body.
    const float legs_top = body_top - h * 0.12f;
    fill(shackle, cx - ring_r - ring_w, legs_top - ring_r - ring_w, cx + ring_r + ring_w, body_top + 1,
         [&](float px, float py) {
             float d;
             // Half a ring above legs_top, two upright bars below it. On that row both formulas
             // give the same distance, so arch and legs meet without a step.
             if (py < legs_top) d = std::abs(std::hypot(px - cx, py - legs_top) - ring_r) - ring_w;
             else d = std::min(std::abs(px - (cx - ring_r)), std::abs(px - (cx + ring_r))) - ring_w;
             return d;
         });
    rounded_rect(cx - body_w / 2, body_top, cx + body_w / 2, bottom, h * 0.1f, body);
    // The keyhole.
    const Colour hole = shade(body, 0.35f);
    circle(cx, body_top + body_h * 0.42f, h * 0.07f, hole);
    // The slot starts at the centre of the round hole, so the two overlap into one keyhole.
    rounded_rect(cx - h * 0.03f, body_top + body_h * 0.42f, cx + h * 0.03f, body_top + body_h * 0.75f, h * 0.02f, hole);
}

void Canvas::shadow(float x0, float y0, float x1, float y1, float radius, float blur, float alpha) {
    fill({0, 0, 0, alpha}, x0 - blur, y0 - blur, x1 + blur, y1 + blur, [&](float px, float py) {
        const float d = box_distance(px, py, x0, y0, x1, y1, radius);
        // A soft fall-off across `blur` pixels, returned as a distance the fill turns into cover.
        const float t = std::clamp(d / blur, 0.0f, 1.0f);
        // Runs from -0.5 on and inside the box, through 0.25 halfway out, to 0.5 at blur pixels
        // away. blur divides the distance, so it must be above zero.
        return 0.5f - (1 - t) * (1 - t);
    });
}

void Canvas::draw(const Image& picture, float x0, float y0, float x1, float y1, Colour tint) {
    // An empty picture would otherwise make the scale divide by zero.
    if (picture.empty()) return;
    const float box_w = x1 - x0, box_h = y1 - y0;
    // The smaller ratio fits the whole picture in the box without stretching it, and the spare
    // room is split evenly. A 200 by 100 picture in a 100 by 100 box is drawn 100 by 50, starting
    // 25 pixels down.
    const float scale = std::min(box_w / picture.width, box_h / picture.height);
    const float w = picture.width * scale, h = picture.height * scale;
    const float left = x0 + (box_w - w) / 2, top = y0 + (box_h - h) / 2;
    for (int y = std::max(0, static_cast<int>(top)); y < std::min(height(), static_cast<int>(std::ceil(top + h))); ++y)
        for (int x = std::max(0, static_cast<int>(left)); x < std::min(width(), static_cast<int>(std::ceil(left + w))); ++x) {
            // Bilinear, in premultiplied alpha so transparent edges bring in no dark fringe.
            const float u = (x + 0.5f - left) / scale - 0.5f, v = (y + 0.5f - top) / scale - 0.5f;
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const float fu = u - u0, fv = v - v0;
            glm::vec4 sum(0.0f);
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the column and bit 1 the row of the four neighbours; clamping
                // repeats the border pixels at the picture's rim.
                const int su = std::clamp(u0 + (k & 1), 0, picture.width - 1), sv = std::clamp(v0 + (k >> 1), 0, picture.height - 1);
                const float weight = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
                const glm::u8vec4 p = picture.at(su, sv);
                const float a = p.a / 255.0f;
                sum += weight * glm::vec4(p.r / 255.0f * a, p.g / 255.0f * a, p.b / 255.0f * a, a);
            }
            // Nearly clear pixels are skipped before the division by their alpha.
            if (sum.a <= 0.001f) continue;
            const Colour straight{sum.r / sum.a * tint.r, sum.g / sum.a * tint.g, sum.b / sum.a * tint.b, tint.a};
            blend(x, y, straight, sum.a);
        }
}

glm::vec2 Canvas::measure(const FontAtlas& font, std::string_view utf8, float size_px) {
    float w = 0, h = 0;
    font.measure(utf8, size_px, w, h);
    return {w, h};
}

// Returns the laid-out width whether or not the text is centred. When centred, x is the middle of
// the text; y is never centred.
float Canvas::text(const FontAtlas& font, std::string_view utf8, float size_px, float x, float y, Colour colour,
                   bool centred) {
    TextLayout layout;
    font.layout(utf8, size_px, centred ? TextAlign::Center : TextAlign::Left, layout);
    const float left = centred ? x - layout.width / 2 : x;
    const std::vector<uint8_t>& atlas = font.pixels();
    const int aw = font.width(), ah = font.height();
    // Reads the atlas, one byte per pixel, at a fractional position by mixing four neighbours. The
    // result is a field value from 0 to 1, not yet coverage.
    auto sample = [&](float u, float v) {
        const float fx = u * aw - 0.5f, fy = v * ah - 0.5f;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float tx = fx - x0, ty = fy - y0;
        auto at = [&](int px, int py) {
            px = std::clamp(px, 0, aw - 1);
            py = std::clamp(py, 0, ah - 1);
            return atlas[static_cast<size_t>(py) * static_cast<size_t>(aw) + static_cast<size_t>(px)] / 255.0f;
        };
        return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) + (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
    };
    for (const GlyphQuad& q : layout.quads) {
        const float qx0 = left + q.x0, qy0 = y + q.y0, qx1 = left + q.x1, qy1 = y + q.y1;
        // How fast the field's value changes per picture pixel, as the GUI's shader takes it.
        const float atlas_px_per_px = (q.u1 - q.u0) * aw / std::max(qx1 - qx0, 1e-3f);
        // The soft band widens as text shrinks: at one atlas pixel per picture pixel it is about
        // 0.084, at two about 0.167. The floor keeps the later division by hi - lo away from zero.
        const float width = std::max(atlas_px_per_px * (128.0f / 6.0f) / 255.0f, 1.0f / 255.0f);
        // Lowering the threshold below 0.5 thickens strokes a little, more so for small text, but
        // by 0.1 at most.
        const float edge = 0.5f - std::min(width * 0.25f, 0.1f);
        for (int py = std::max(0, static_cast<int>(qy0)); py < std::min(height(), static_cast<int>(std::ceil(qy1))); ++py)
            for (int px = std::max(0, static_cast<int>(qx0)); px < std::min(this->width(), static_cast<int>(std::ceil(qx1))); ++px) {
                const float s = (px + 0.5f - qx0) / (qx1 - qx0), t = (py + 0.5f - qy0) / (qy1 - qy0);
                const float d = sample(q.u0 + (q.u1 - q.u0) * s, q.v0 + (q.v1 - q.v0) * t);
                const float lo = edge - 0.5f * width, hi = edge + 0.5f * width;
                const float k = std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f);
                // A smooth step: 0 at lo, one half at edge, 1 at hi, with no sudden change of
                // slope at either end.
                const float coverage = k * k * (3 - 2 * k);
                if (coverage > 0) blend(px, py, colour, coverage);
            }
    }
    return layout.width;
}

}  // namespace st::pictures
