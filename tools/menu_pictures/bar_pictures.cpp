/*
 * Composes square icons from back to front on a fresh transparent canvas: plate and shadow, then
 * the photo, then the badge, so a later step covers an earlier one and the order of calls is part
 * of the picture. Measures are fractions of the canvas size, which keeps the layout the same at
 * any resolution. The pin has no plate; it is one distance function filled three times with
 * different growth and offset.
 */
#include "bar_pictures.hpp"

#include <algorithm>
#include <cmath>

namespace st::pictures {
namespace {

const Colour white{1, 1, 1, 1};
const Colour tick_green = rgb(46, 175, 72);
const Colour silhouette_grey = rgb(132, 138, 150);
const Colour missing_plate = rgb(214, 218, 226);
const Colour question_blue = rgb(70, 110, 200);
const Colour chosen_yellow = rgb(255, 214, 64);
const Colour chosen_ring = rgb(240, 140, 20);
const Colour card = rgb(244, 246, 250);

// Alpha is blended too. At t = 0 the result is a, at t = 1 it is b; with t = 0.7 towards white, a
// channel of 0.2 becomes 0.76.
Colour mix(Colour a, Colour b, float t) { return a * (1 - t) + b * t; }

/// The photo as one flat colour where it is drawn: the shape's outline and nothing more.
Image silhouette(const Image& photo, Colour colour) {
    // Works on a copy and leaves every fourth byte, the alpha, as it was, so soft edges and holes
    // in the photo survive the recolouring.
    Image out = photo;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = static_cast<uint8_t>(colour.r * 255);
        out.rgba[i + 1] = static_cast<uint8_t>(colour.g * 255);
        out.rgba[i + 2] = static_cast<uint8_t>(colour.b * 255);
    }
    return out;
}

void plate(Canvas& c, Colour colour) {
    const float s = static_cast<float>(c.width()), inset = s * 0.04f, radius = s * 0.2f;
    c.shadow(inset, inset * 1.6f, s - inset, s - inset * 0.4f, radius, s * 0.04f, 0.3f);
    // The darker shape goes down first and the face over it ends 0.035 of the width higher,
    // leaving a dark lip along the bottom. At 200 pixels the lip is 7 pixels high.
    c.rounded_rect(inset, inset, s - inset, s - inset, radius, shade(colour, 0.82f));
    c.rounded_rect(inset, inset, s - inset, s - inset - s * 0.035f, radius, colour);
}

/// A round badge with a white tick, its middle at (cx, cy).
void tick_badge(Canvas& c, float cx, float cy, float r, Colour colour) {
    c.circle(cx, cy + r * 0.08f, r, {0, 0, 0, 0.25f});
    c.circle(cx, cy, r, white);
    c.circle(cx, cy, r * 0.86f, colour);
    const float w = r * 0.15f;
    // y grows downwards. Both strokes share the elbow at (cx - 0.12r, cy + 0.35r), so they must
    // move together or the tick breaks apart.
    c.segment({cx - r * 0.45f, cy + r * 0.02f}, {cx - r * 0.12f, cy + r * 0.35f}, w, white);
    c.segment({cx - r * 0.12f, cy + r * 0.35f}, {cx + r * 0.48f, cy - r * 0.35f}, w, white);
}

}  // namespace

Image find_icon_picture(const FontAtlas& font, const Image& photo, Colour solid_colour, bool found, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s * 0.1f;
    if (found) {
        plate(c, mix(solid_colour, white, 0.7f));
        c.draw(photo, m, m, s - m, s - m);
        tick_badge(c, s * 0.76f, s * 0.76f, s * 0.17f, tick_green);
    } else {
        plate(c, missing_plate);
        c.draw(silhouette(photo, silhouette_grey), m, m, s - m, s - m);
        // A question mark on a badge where a found shape has its tick: still to be found.
        const float cx = s * 0.76f, cy = s * 0.76f, r = s * 0.17f;
        c.circle(cx, cy + r * 0.08f, r, {0, 0, 0, 0.25f});
        c.circle(cx, cy, r, white);
        c.circle(cx, cy, r * 0.86f, question_blue);
        const float q = r * 1.5f;
        const glm::vec2 box = Canvas::measure(font, "?", q);
        // Centring applies to x only, so half the measured height is taken off to put the text's
        // middle on the badge's middle.
        c.text(font, "?", q, cx, cy - box.y / 2, white, true);
    }
    return c.image();
}

Image cube_icon_picture(const Image& photo, bool chosen, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s * 0.14f;
    plate(c, chosen ? chosen_yellow : card);
    // Raised slightly because the plate's face ends above its lip. Drawn before the photo, so the
    // photo may overlap the ring.
    if (chosen) c.ring(s / 2, s / 2 - s * 0.015f, s * 0.43f, s * 0.035f, chosen_ring);
    c.draw(photo, m, m, s - m, s - m);
    if (chosen) tick_badge(c, s * 0.79f, s * 0.79f, s * 0.15f, tick_green);
    return c.image();
}

Image map_pin_picture(Colour colour, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const float head_r = s * 0.27f, head_y = s * 0.3f, tip_y = s * 0.98f;
    // Signed distance to a round head joined with a taper, the smaller value winning; grow widens
    // both. At size 100 with no growth, the taper's half width is about 21 at y = 30, 10.5 at y =
    // 64 and 0 at y = 98. Outside the taper's rows the huge value leaves the head alone to decide.
    auto pin = [&](float x, float y, float grow) {
        const float head = std::hypot(x - s / 2, y - head_y) - head_r - grow;
        const float t = std::clamp((y - head_y) / (tip_y - head_y), 0.0f, 1.0f);
        const float half_w = head_r * 0.78f * (1 - t) + grow;
        const float point = (y > head_y && y <= tip_y + grow) ? std::abs(x - s / 2) - half_w : 1e9f;
        return std::min(head, point);
    };
    // Shadow, white outline, then the coloured body: the outline is just the part of the larger
    // white pin left showing.
    c.fill({0, 0, 0, 0.3f}, 0, 0, s, s, [&](float x, float y) { return pin(x - s * 0.04f, y - s * 0.02f, s * 0.03f); });
    c.fill(white, 0, 0, s, s, [&](float x, float y) { return pin(x, y, s * 0.045f); });
    c.fill(colour, 0, 0, s, s, [&](float x, float y) { return pin(x, y, 0); });
    c.circle(s / 2, head_y, head_r * 0.4f, white);
    return c.image();
}

}  // namespace st::pictures
