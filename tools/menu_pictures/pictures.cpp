/*
 * Composes square menu pictures, each on a fresh canvas whose copied image is returned. Sizes are
 * fractions of the canvas side, so one drawing serves any pixel size. Since each shape blends over
 * what is there, the order of calls is the stacking order: plate or disc, then photo or text, then
 * padlock. The help map works instead in a 1024-unit square, through a helper that scales units to
 * pixels and mirrors its rows for Hebrew.
 */
#include "pictures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace st::pictures {

namespace {

const Colour white{1, 1, 1, 1};
const Colour ink = rgb(40, 48, 70);
const Colour locked_plate = rgb(196, 201, 210);
const Colour padlock_body = rgb(245, 190, 60);
const Colour padlock_shackle = rgb(120, 126, 138);

// Alpha is mixed too; `t` 0 gives `a`, 1 gives `b`. A channel of 0.2 mixed 0.72 towards white
// becomes 0.2 * 0.28 + 0.72 = 0.776.
Colour mix(Colour a, Colour b, float t) { return a * (1 - t) + b * t; }

/// The photo in grey, as a shape that is there but not yet open.
Image greyed(const Image& photo, float brightness, float lift) {
    // Works on a copy, so the caller can still draw the same photo in colour. Alpha bytes are left
    // alone, which keeps the cut-out outline.
    Image out = photo;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        const float luminance = (0.3f * out.rgba[i] + 0.59f * out.rgba[i + 1] + 0.11f * out.rgba[i + 2]) / 255.0f;
        // `lift` is the grey that black becomes, and `brightness` the range above it: with 0.45
        // and 0.3, black gives 76 and white 191. Brightness 0 turns every pixel the same grey. The
        // clamp keeps the cast to a byte in range.
        const auto v = static_cast<uint8_t>(std::clamp(lift + luminance * brightness, 0.0f, 1.0f) * 255);
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = v;
    }
    return out;
}

// Takes its scale from the width alone, so the canvas must be square. Must come before the photo
// and text, which it would otherwise cover.
void plate(Canvas& c, float inset, Colour colour) {
    const float s = static_cast<float>(c.width()), radius = s * 0.2f;
    c.shadow(inset, inset * 1.6f, s - inset, s - inset * 0.4f, radius, s * 0.04f, 0.3f);
    // The darker plate reaches `s * 0.035` lower than the one drawn next, about 9 pixels at size
    // 256, and that strip stays visible as a lower edge.
    c.rounded_rect(inset, inset, s - inset, s - inset, radius, shade(colour, 0.82f));
    c.rounded_rect(inset, inset, s - inset, s - inset - s * 0.035f, radius, colour);
}

// Drawn last, over the photo. The pale disc spans 0.56 to 0.96 of the side and the padlock stands
// inside it, from 0.60 to 0.88 in height, so it stays readable on any picture.
void lock(Canvas& c) {
    const float s = static_cast<float>(c.width());
    c.circle(s * 0.76f, s * 0.76f, s * 0.2f, {1, 1, 1, 0.85f});
    c.padlock(s * 0.76f, s * 0.88f, s * 0.28f, padlock_body, padlock_shackle);
}

/// Text fitted into a width: `size_px`, or smaller until it fits.
float fitted_size(const FontAtlas& font, const std::string& text, float size_px, float width) {
    // Scales once, taking width as proportional to size: 28-pixel text measuring 400 in a width of
    // 320 comes back as 22.4. Text that fits is never enlarged, and empty text of no width skips
    // the division. `size_px` and `width` must both be in canvas pixels.
    const float w = Canvas::measure(font, text, size_px).x;
    return w > width ? size_px * width / w : size_px;
}

}  // namespace

Image level_row_picture(const Image& photo, Colour solid_colour, bool locked, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), inset = s * 0.05f;
    // The pale tint of the solid's own colour ties the plate to it while leaving the solid, in its
    // full colour, to stand out. Locked rows share one grey plate whatever the solid.
    plate(c, inset, locked ? locked_plate : mix(solid_colour, white, 0.72f));
    const float m = s * 0.12f;
    if (locked) {
        c.draw(greyed(photo, 0.45f, 0.3f), m, m, s - m, s - m);
        lock(c);
    } else {
        c.draw(photo, m, m, s - m, s - m);
    }
    return c.image();
}

Image level_toggle_picture(const Image& photo, Colour solid_colour, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), r = s * 0.46f;
    // The same disc in faint black, moved down by 0.02 of the side, shows only as a thin crescent
    // of shadow under the coloured one.
    c.circle(s / 2, s / 2 + s * 0.02f, r, {0, 0, 0, 0.25f});
    c.circle(s / 2, s / 2, r, mix(solid_colour, white, 0.8f));
    // The ring's middle line lies its own half width inside `r`, so its outer edge meets the
    // disc's at 0.46 of the side and its inner edge is at 0.40.
    c.ring(s / 2, s / 2, r - s * 0.03f, s * 0.03f, solid_colour);
    // The box's half side is 0.33, so its corners lie about 0.467 from the centre, right at the
    // disc's rim; a smaller margin would push the photo's corners outside the disc.
    const float m = s * 0.17f;
    c.draw(photo, m, m, s - m, s - m);
    return c.image();
}

Image avatar_picture(const Image& portrait, Colour plate_colour, bool locked, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), inset = s * 0.05f;
    plate(c, inset, locked ? locked_plate : plate_colour);
    const float m = s * 0.08f;
    if (locked) {
        // With brightness 0 the portrait becomes a flat grey silhouette (value 89), showing the
        // outline but no features. The tint's alpha lets a little of the plate through.
        c.draw(greyed(portrait, 0.0f, 0.35f), m, m, s - m, s - m, {1, 1, 1, 0.9f});
        lock(c);
    } else {
        c.draw(portrait, m, m, s - m, s - m);
    }
    return c.image();
}

Image language_toggle_picture(const FontAtlas& font, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    plate(c, s * 0.05f, rgb(70, 130, 225));
    // Two speech bubbles: a Latin letter and a Hebrew one (alef).
    c.rounded_rect(s * 0.14f, s * 0.14f, s * 0.6f, s * 0.52f, s * 0.12f, white);
    // The tail starts at 0.50, above the bubble's bottom edge at 0.52, so the two overlap and no
    // soft-edged seam shows between them. The second bubble does the same.
    c.triangle({s * 0.22f, s * 0.5f}, {s * 0.36f, s * 0.5f}, {s * 0.2f, s * 0.62f}, white);
    // Drawn after the first bubble, whose lower right corner it covers.
    c.rounded_rect(s * 0.4f, s * 0.42f, s * 0.86f, s * 0.8f, s * 0.12f, rgb(255, 214, 90));
    c.triangle({s * 0.66f, s * 0.78f}, {s * 0.8f, s * 0.78f}, {s * 0.82f, s * 0.9f}, rgb(255, 214, 90));
    const float size_px = s * 0.36f;
    // The x is the bubble's middle, (0.14 + 0.6) / 2. The y given to `text` is the top of the box,
    // hence the lift of 0.6 of the text size from the bubble's middle at 0.33.
    c.text(font, "A", size_px, s * 0.37f, s * 0.33f - size_px * 0.6f, ink, true);
    c.text(font, "\xD7\x90", size_px, s * 0.63f, s * 0.61f - size_px * 0.6f, ink, true);
    return c.image();
}

Image help_toggle_picture(const FontAtlas& font, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    plate(c, s * 0.05f, rgb(245, 150, 50));
    const float size_px = s * 0.62f;
    c.text(font, "?", size_px, s * 0.5f, s * 0.47f - size_px * 0.62f, white, true);
    return c.image();
}

// Texts are matched by position alone, so the list's order must follow the order of the struct's
// fields. A short list leaves the remaining texts empty, and entries past the eleventh are
// ignored.
HelpMapTexts HelpMapTexts::from(const std::vector<std::string>& list) {
    auto at = [&](size_t i) { return i < list.size() ? list[i] : std::string(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10)};
}

namespace {

/// The help map's drawing, in a 1024-pixel square scaled to the picture's size.
class HelpMap {
public:
    // Keeps a reference to the font, which must outlive this object. Methods take map units and
    // convert them; at size 512 a unit is half a pixel.
    HelpMap(const FontAtlas& font, bool hebrew, int size) : font_(font), hebrew_(hebrew), c_(size, size), k_(size / 1024.0f) {}

    float u(float v) const { return v * k_; }
    // For shapes the helpers don't cover. Drawing straight on the canvas takes pixels, so the
    // caller must pass each coordinate through `u` first.
    Canvas& canvas() { return c_; }

    void text(const std::string& t, float size_px, float x, float y, Colour colour = ink, bool centred = false) {
        c_.text(font_, t, u(size_px), u(x), u(y), colour, centred);
    }
    /// A caption ending at `right` (Hebrew) or starting at `left` (English), centred on `mid_y`,
    /// shrunk to fit `width`.
    void caption(const std::string& t, float left, float right, float mid_y, float size_px = 28) {
        const float width = right - left;
        // From here sizes are in pixels, as the font measures them. The box is measured again
        // after fitting, because right alignment and vertical centring need the final size.
        const float fitted = fitted_size(font_, t, u(size_px), u(width));
        const glm::vec2 box = Canvas::measure(font_, t, fitted);
        const float x = hebrew_ ? u(right) - box.x : u(left);
        c_.text(font_, t, fitted, x, u(mid_y) - box.y / 2, ink);
    }
    // Here `y` is the top of the text, not its middle as in `caption`, and the size stays 38 units
    // whatever the length.
    void header(const std::string& t, float left, float right, float y) {
        const glm::vec2 box = Canvas::measure(font_, t, u(38));
        const float x = hebrew_ ? u(right) - box.x : u(left);
        c_.text(font_, t, u(38), x, u(y), rgb(42, 84, 160));
    }
    /// A key of a keyboard, its legend or an arrow (dx, dy) on it.
    void key(float x, float y, float w, float h, const std::string& legend, glm::vec2 arrow = {0, 0}) {
        // A darker copy 4 units lower shows as the key's side.
        c_.rounded_rect(u(x), u(y + 4), u(x + w), u(y + h + 4), u(9), rgb(150, 156, 170));
        c_.rounded_rect(u(x), u(y), u(x + w), u(y + h), u(9), rgb(246, 247, 250));
        if (arrow != glm::vec2(0, 0)) {
            const glm::vec2 m{u(x + w / 2), u(y + h / 2)};
            // The arrow turned a quarter, giving the base's direction. On a key 46 high `a` is
            // about 12 units: the tip lies 12 ahead of the middle, the base 8.4 behind it and 24
            // wide. An arrow replaces the legend.
            const glm::vec2 side{-arrow.y, arrow.x};
            const float a = u(h * 0.26f);
            c_.triangle(m + arrow * a, m - arrow * a * 0.7f + side * a, m - arrow * a * 0.7f - side * a, ink);
            return;
        }
        const float size_px = fitted_size(font_, legend, u(h * 0.46f), u(w - 12));
        const glm::vec2 box = Canvas::measure(font_, legend, size_px);
        c_.text(font_, legend, size_px, u(x + w / 2), u(y + h / 2) - box.y / 2, ink, true);
    }
    /// A row of the keyboard or gamepad list: the controls drawn by `draw` (given its left edge),
    /// `controls_w` wide, then the caption; in Hebrew the controls stand on the right.
    void row(float left, float right, float y, float h, float controls_w, const std::function<void(float)>& draw,
             const std::string& text) {
        // For a row from 44 to 568 with controls 196 wide, English draws them at 44 and the
        // caption from 258; in Hebrew, from 456 to 980, they start at 784 and the caption ends at
        // 766. `draw` runs before `row` returns, so callers' lambdas may capture locals by
        // reference.
        const float gap = 18;
        if (hebrew_) {
            draw(right - controls_w);
            caption(text, left, right - controls_w - gap, y + h / 2);
        } else {
            draw(left);
            caption(text, left + controls_w + gap, right, y + h / 2);
        }
    }
    void icon(const Image& picture, float x, float y, float w, float h) { c_.draw(picture, u(x), u(y), u(x + w), u(y + h)); }

private:
    const FontAtlas& font_;
    bool hebrew_;
    Canvas c_;
    float k_;
};

}  // namespace

Image help_map_picture(const FontAtlas& font, const TouchLayout& touch, const HelpMapTexts& texts, bool hebrew, int size) {
    HelpMap m(font, hebrew, size);
    Canvas& c = m.canvas();
    const float up_px = m.u(1024);

    // The card.
    c.shadow(m.u(8), m.u(14), up_px - m.u(8), up_px - m.u(2), m.u(40), m.u(10), 0.3f);
    c.rounded_rect(m.u(8), m.u(8), up_px - m.u(8), up_px - m.u(8), m.u(40), rgb(70, 130, 225));
    c.rounded_rect(m.u(20), m.u(20), up_px - m.u(20), up_px - m.u(20), m.u(30), rgb(253, 250, 240));
    m.text(texts.title, 54, 512, 34, rgb(42, 84, 160), true);

    // The touch screen as it is: a landscape phone with the real layout and icons.
    m.header(texts.touch, 48, 976, 112);
    // The Hebrew position mirrors the English one: 1024 - 44 - 596 = 384.
    const float px0 = hebrew ? 384 : 44, py0 = 168, pw = 596, ph = 336;
    c.rounded_rect(m.u(px0), m.u(py0), m.u(px0 + pw), m.u(py0 + ph), m.u(34), rgb(38, 42, 54));
    const float sx0 = px0 + 16, sy0 = py0 + 16, sw = pw - 32, sh = ph - 32;
    c.rounded_rect(m.u(sx0), m.u(sy0), m.u(sx0 + sw), m.u(sy0 + sh), m.u(20), rgb(160, 206, 240));
    c.rounded_rect(m.u(sx0), m.u(sy0 + sh * 0.62f), m.u(sx0 + sw), m.u(sy0 + sh), m.u(20), rgb(140, 196, 110));
    // Squares off the ground's rounded upper corners: the strip is about 24 units high, more than
    // the radius of 20. The lower corners stay round like the screen's.
    c.rounded_rect(m.u(sx0), m.u(sy0 + sh * 0.62f), m.u(sx0 + sw), m.u(sy0 + sh * 0.7f), 0, rgb(140, 196, 110));
    // Each zone has four numbers, left, top, right and bottom, as fractions of the screen. An icon
    // without a full set of four is not drawn; empty icons are skipped without shifting the index,
    // so later ones keep their own rectangles.
    for (size_t i = 0; i < touch.zone_icons.size() && 4 * i + 3 < touch.zone_rects.size(); ++i) {
        if (touch.zone_icons[i].empty()) continue;
        const float* r = &touch.zone_rects[4 * i];
        m.icon(touch.zone_icons[i], sx0 + r[0] * sw, sy0 + r[1] * sh, (r[2] - r[0]) * sw, (r[3] - r[1]) * sh);
    }
    // The radius is a fraction of the screen's shorter side, so the stick stays round: 0.2 of 304
    // is about 61 units.
    const float stick_r = touch.stick_radius * std::min(sw, sh);
    const float stick_x = sx0 + touch.stick_x * sw, stick_y = sy0 + touch.stick_y * sh;
    m.icon(touch.stick_base, stick_x - stick_r, stick_y - stick_r, 2 * stick_r, 2 * stick_r);
    m.icon(touch.stick_knob, stick_x - stick_r * 0.45f, stick_y - stick_r * 0.45f, stick_r * 0.9f, stick_r * 0.9f);

    // What each touch control does, beside the phone.
    const float lx0 = hebrew ? 44 : 664, lx1 = hebrew ? 364 : 980;
    struct Legend {
        const Image* picture;
        const Image* over;
        const std::string* text;
    };
    // Null for an icon the layout lacks; its row then shows the caption alone.
    auto zone_icon = [&](size_t i) -> const Image* { return i < touch.zone_icons.size() ? &touch.zone_icons[i] : nullptr; };
    const Legend legends[] = {{&touch.stick_base, &touch.stick_knob, &texts.walk}, {zone_icon(0), nullptr, &texts.take},
                              {zone_icon(1), nullptr, &texts.erase},         {zone_icon(2), nullptr, &texts.camera},
                              {zone_icon(5), nullptr, &texts.pause}};
    float ly = 170;
    for (const Legend& l : legends) {
        m.row(lx0, lx1, ly, 58, 58,
              [&](float x) {
                  if (l.picture) m.icon(*l.picture, x, ly, 58, 58);
                  // Centres the knob on the base: (58 - 28) / 2 = 15.
                  if (l.over) m.icon(*l.over, x + 15, ly + 15, 28, 28);
              },
              *l.text);
        // Must follow the row, whose lambda reads `ly` by reference. The last of the rows ends at
        // 500, just above the phone's lower edge at 504.
        ly += 68;
    }

    // The keyboard.
    const float kx0 = hebrew ? 456 : 44, kx1 = hebrew ? 980 : 568;
    const float gx0 = hebrew ? 44 : 600, gx1 = hebrew ? 424 : 980;
    c.rounded_rect(m.u(44), m.u(530), m.u(980), m.u(533), 0, rgb(200, 205, 215));
    m.header(texts.keyboard, kx0, kx1, 548);
    const float kh = 46, step = 62;
    float ky = 610;
    // Four keys 50 apart, less the last gap: 196. Every keyboard row reserves this width, even for
    // a single key, so the captions line up.
    const float arrow_w = 4 * 50 - 4;
    m.row(kx0, kx1, ky, kh, arrow_w,
          [&](float x) {
              // The arrows run left, up, down, right; y grows downwards, so (0, -1) points up.
              m.key(x, ky, 46, kh, "", {-1, 0});
              m.key(x + 50, ky, 46, kh, "", {0, -1});
              m.key(x + 100, ky, 46, kh, "", {0, 1});
              m.key(x + 150, ky, 46, kh, "", {1, 0});
          },
          texts.walk);
    ky += step;
    m.row(kx0, kx1, ky, kh, arrow_w,
          [&](float x) {
              for (int i = 0; i < 4; ++i) m.key(x + 50.0f * i, ky, 46, kh, std::string(1, "WASD"[i]));
          },
          texts.walk);
    ky += step;
    m.row(kx0, kx1, ky, kh, arrow_w,
          [&](float x) {
              m.key(x, ky, 96, kh, "Shift");
              m.text("+", 30, x + 122, ky + 4, ink, true);
              m.key(x + 150, ky, 46, kh, "", {0, -1});
          },
          texts.run);
    ky += step;
    m.row(kx0, kx1, ky, kh, arrow_w,
          [&](float x) {
              m.key(x, ky, 96, kh, "Ctrl");
              m.key(x + 110, ky, 46, kh, "E");
          },
          texts.take);
    ky += step;
    m.row(kx0, kx1, ky, kh, arrow_w,
          [&](float x) {
              m.key(x, ky, 136, kh, "Space");
              m.key(x + 150, ky, 46, kh, "Q");
          },
          texts.erase);
    ky += step;
    m.row(kx0, kx1, ky, kh, arrow_w, [&](float x) { m.key(x, ky, 70, kh, "Esc"); }, texts.quit);

    // The gamepad.
    m.header(texts.gamepad, gx0, gx1, 548);
    float gy = 610;
    // Common width of the gamepad drawings, so their captions line up too; the round ones are
    // centred at half of it, 38.
    const float pad_w = 76;
    m.row(gx0, gx1, gy, 56, pad_w,
          [&](float x) {
              c.circle(m.u(x + 38), m.u(gy + 28), m.u(28), rgb(60, 64, 76));
              c.circle(m.u(x + 38), m.u(gy + 28), m.u(17), rgb(110, 116, 130));
          },
          texts.walk);
    gy += 74;
    // The darker disc 3 units lower gives the button depth. The letter is centred on the upper
    // disc by its measured height.
    auto round_button = [&](float x, float y, Colour colour, const char* letter) {
        c.circle(m.u(x + 38), m.u(y + 31), m.u(27), shade(colour, 0.7f));
        c.circle(m.u(x + 38), m.u(y + 28), m.u(27), colour);
        const glm::vec2 box = Canvas::measure(font, letter, m.u(30));
        c.text(font, letter, m.u(30), m.u(x + 38), m.u(y + 28) - box.y / 2, white, true);
    };
    m.row(gx0, gx1, gy, 56, pad_w, [&](float x) { round_button(x, gy, rgb(70, 175, 90), "A"); }, texts.take);
    gy += 74;
    m.row(gx0, gx1, gy, 56, pad_w, [&](float x) { round_button(x, gy, rgb(220, 70, 70), "B"); }, texts.erase);
    gy += 74;
    m.row(gx0, gx1, gy, 56, pad_w,
          [&](float x) {
              // The bar's middle is at `gy + 28`, half the row's height of 56, level with the
              // caption.
              c.rounded_rect(m.u(x), m.u(gy + 12), m.u(x + pad_w), m.u(gy + 44), m.u(16), rgb(60, 64, 76));
              const glm::vec2 box = Canvas::measure(font, "START", m.u(18));
              c.text(font, "START", m.u(18), m.u(x + pad_w / 2), m.u(gy + 28) - box.y / 2, white, true);
          },
          texts.pause);
    return c.image();
}

}  // namespace st::pictures
