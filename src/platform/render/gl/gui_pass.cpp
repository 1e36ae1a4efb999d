/*
 * Turns a list of GUI items into quads and draws them in list order, batched by texture. draw()
 * rebuilds the vertex and batch lists each time; add_item() splits an item into boxes, an image
 * and glyphs, and add_quad() appends each of these to the open batch or starts a new one. The
 * layout functions are plain arithmetic without GL and decide where face, image and text go. There
 * is no depth test, so the order in which quads are added is the stacking order.
 */
#include "platform/render/gl/gui_pass.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/gl/shaders.hpp"

namespace st::gl {

namespace {

constexpr float max_padding_px = 4.0f;
constexpr float image_text_gap_px = 4.0f;
constexpr float max_corner_radius_px = 14.0f;

// A disabled control keeps its look but fades towards the background and darkens; a pressed
// button darkens a little.
constexpr float disabled_brightness = 0.55f;
constexpr float disabled_opacity = 0.8f;
constexpr float pressed_brightness = 0.8f;

// A raised button: its edge is its colour darkened, and a faint white shine lies over the top
// of its face.
constexpr float raised_edge_brightness = 0.6f;
constexpr float shine_opacity = 0.22f;
// A label's plate reaches this far beyond its text, in ems, and rounds its corners by this much.
constexpr float plate_padding_em_x = 0.5f, plate_padding_em_y = 0.18f, plate_radius_em = 0.45f;
// A text's rim: how far it reaches beyond the glyph's outline, in ems (at least a pixel); it is
// solid up to this fraction of that reach and fades out beyond, and this opaque where solid.
constexpr float shadow_radius_em = 0.06f;
constexpr float rim_solid_from = 0.5f;
constexpr float rim_opacity = 0.9f;

// Being pressed darkens backgrounds only, while being disabled also affects content. The two
// multiply: a channel of 1 on a pressed, disabled background becomes 0.8 * 0.55 = 0.44.
glm::vec4 dimmed(glm::vec4 c, const GuiItem& item, bool is_background) {
    if (is_background && item.pressed) c = glm::vec4(glm::vec3(c) * pressed_brightness, c.a);
    if (!item.enabled) c = glm::vec4(glm::vec3(c) * disabled_brightness, c.a * disabled_opacity);
    return c;
}

}  // namespace

// A radius of 0 or more is taken as given, up to half the shorter side; a negative one asks for
// the default, a quarter of the shorter side up to 14 pixels. By default a 200 by 40 item gets 10,
// and a 200 by 80 item gets 14 instead of 20.
float corner_radius_of(const GuiItem& item) {
    const float half_shorter = std::max(std::min(item.w, item.h) * 0.5f, 0.0f);
    if (item.corner_radius >= 0.0f) return std::min(item.corner_radius, half_shorter);
    return std::clamp(std::min(item.w, item.h) * 0.25f, 0.0f, max_corner_radius_px);
}

// For an item whose face fills its whole rectangle.
GuiItemLayout layout_gui_item(const GuiItem& item, float text_w, float text_h, float image_aspect) {
    return layout_gui_item_on(item, item.y, item.h, text_w, text_h, image_aspect);
}

// Places image and text as one group, the image on the left. An image_aspect (width over height)
// of 0 means no image, and a text_w of 0 means no text. Text is not shrunk to fit: a centred group
// that is too wide overhangs both sides equally, any other starts at the padding and runs out to
// the right.
GuiItemLayout layout_gui_item_on(const GuiItem& item, float face_y, float face_h, float text_w, float text_h,
                                 float image_aspect) {
    GuiItemLayout out;
    out.corner_radius = corner_radius_of(item);
    // A tenth of the shorter side, up to the maximum: a face 24 pixels high is padded by 2.4, one
    // 60 high by 4.
    const float pad = std::max(0.0f, std::min(max_padding_px, std::min(item.w, face_h) * 0.1f));
    const float cx = item.x + pad, cy = face_y + pad;
    const float cw = std::max(item.w - 2.0f * pad, 0.0f), ch = std::max(face_h - 2.0f * pad, 0.0f);
    const bool has_text = text_w > 0.0f;
    float iw = 0.0f, ih = 0.0f;
    if (image_aspect > 0.0f) {
        // As tall as the rectangle allows, but leaving the text at least half the width.
        ih = ch;
        iw = ih * image_aspect;
        // With 100 by 32 pixels of room, an image of aspect 2 would be 64 wide; beside a text it
        // is cut to 50 and its height follows to 25.
        const float max_w = has_text ? cw * 0.5f : cw;
        if (iw > max_w) {
            iw = max_w;
            ih = iw / image_aspect;
        }
    }
    const float gap = iw > 0.0f && has_text ? image_text_gap_px : 0.0f;
    const float group_w = iw + gap + text_w, group_h = std::max(ih, text_h);
    const bool centred = item.align == GuiAlign::MiddleCenter || item.align == GuiAlign::UpperCenter;
    // In the other alignments image and text both start at the top of the padded face and are not
    // centred on each other.
    const bool middle = item.align == GuiAlign::MiddleCenter || item.align == GuiAlign::MiddleLeft;
    const float gx = centred ? cx + (cw - group_w) * 0.5f : cx;
    const float gy = middle ? cy + (ch - group_h) * 0.5f : cy;
    out.image_x = gx;
    out.image_y = middle ? gy + (group_h - ih) * 0.5f : gy;
    out.image_w = iw;
    out.image_h = ih;
    out.text_x = gx + iw + gap;
    out.text_y = middle ? gy + (group_h - text_h) * 0.5f : gy;
    return out;
}

// The edge takes its depth out of the item's height, at most 30 percent of it. A button at y = 10,
// 40 high with depth 6, has a face 34 high at y = 10 and an edge box at y = 16, of which 6 pixels
// show below. Pressed, the face moves to y = 16 and no edge is shown. The height must not be
// negative, or the bounds of the clamp would be reversed.
GuiButtonFace raised_button_face(const GuiItem& item) {
    GuiButtonFace f;
    const float depth = item.kind == GuiItem::Kind::Button ? std::clamp(item.depth, 0.0f, item.h * 0.3f) : 0.0f;
    f.face_y = item.y + (item.pressed ? depth : 0.0f);
    f.face_h = item.h - depth;
    f.edge_shown = depth > 0.0f && !item.pressed;
    f.edge_y = item.y + depth;
    return f;
}

// Needs a current GL context, as the program and buffers are made here. The font may be null;
// items are then drawn without text.
GuiPass::GuiPass(TextureCache& textures, const FontAtlas* font, unsigned atlas_texture, RenderStats& stats)
    : textures_(textures), font_(font), atlas_texture_(atlas_texture), stats_(stats),
      program_("gui", gui_vertex_shader, gui_fragment_shader) {
    screen_uniform_ = program_.uniform("u_screen");
    texture_uniform_ = program_.uniform("u_texture");
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [&](unsigned location, int components, size_t offset) {
        glEnableVertexAttribArray(location);
        // This records the buffer bound to GL_ARRAY_BUFFER at this moment, so buffer_ has to be
        // bound before; the offset is in bytes, passed as a pointer.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // Locations and component counts have to agree with the inputs of gui_vertex_shader and with
    // the fields of Vertex.
    attribute(0, 2, offsetof(Vertex, pixel));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 2, offsetof(Vertex, local));
    attribute(5, 4, offsetof(Vertex, clip));
    attribute(6, 4, offsetof(Vertex, rim));
    glBindVertexArray(0);
}

GuiPass::~GuiPass() {
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteBuffers(1, &buffer_);
}

// Coordinates are pixels of the target. What the shape values mean depends on the kind: two rim
// thresholds for a glyph, half the size and the corner radius for a box or an image.
void GuiPass::add_quad(Kind kind, unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0,
                       float u1, float v1, const glm::vec4& color, float radius, const glm::vec4& clip,
                       const glm::vec2& rim_reach, const glm::vec4& rim) {
    // A box needs no texture, so it joins whatever batch is open.
    if (kind == KindBox && !batches_.empty()) texture = batches_.back().texture;
    // Only the last batch can grow. Images with textures A, B, A make three batches, since joining
    // the two A would change what covers what.
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, vertices_.size(), 0});
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    const glm::vec4 shape = kind == KindGlyph ? glm::vec4(kind, rim_reach.x, rim_reach.y, 0.0f)
                                              : glm::vec4(kind, hw, hh, radius);
    auto vertex = [&](float x, float y, float u, float v) {
        return Vertex{{x, y},
                      {u, v},
                      {color.r, color.g, color.b, color.a},
                      {shape.x, shape.y, shape.z, shape.w},
                      {x - (x0 + hw), y - (y0 + hh)},
                      {clip.x, clip.y, clip.z, clip.w},
                      {rim.r, rim.g, rim.b, rim.a}};
    };
    // Two triangles share the diagonal from a to c. Their winding does not matter because draw()
    // turns culling off.
    const Vertex a = vertex(x0, y0, u0, v0), b = vertex(x1, y0, u1, v0), c = vertex(x1, y1, u1, v1),
                 d = vertex(x0, y1, u0, v1);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batches_.back().count += 6;
}

// Adds the parts from back to front: edge, face, shine, plate, image, glyphs. An item without area
// adds nothing, even if its text could run past the rectangle.
void GuiPass::add_item(const GuiItem& item) {
    if (item.w <= 0.0f || item.h <= 0.0f) return;
    const glm::vec4 clip(item.x, item.y, item.x + item.w, item.y + item.h);
    const bool has_fill = item.kind != GuiItem::Kind::Label && item.background.a > 0.0f;

    const bool has_text = font_ && !item.text.empty();
    // The minimum of 1 also keeps the division by size_px further down finite.
    const auto size_px = static_cast<float>(std::max(item.font_size, 1));
    const bool centred = item.align == GuiAlign::MiddleCenter || item.align == GuiAlign::UpperCenter;
    // layout_ is reused from item to item; without the clearing, an item with no text would draw
    // the glyphs of the one before it.
    if (has_text) font_->layout(item.text, size_px, centred ? TextAlign::Center : TextAlign::Left, layout_);
    else layout_.clear();

    // A raised button's face sits on its darker edge and sinks onto it while pressed; its
    // content moves with the face.
    const GuiButtonFace face = has_fill ? raised_button_face(item) : GuiButtonFace{item.y, item.h, false, item.y};
    const GpuTexture* image = item.image.valid() ? &textures_.get(item.image) : nullptr;
    // An aspect of 0 tells the layout that there is no image.
    const float aspect = image ? static_cast<float>(image->width) / static_cast<float>(std::max(image->height, 1)) : 0.0f;
    const GuiItemLayout place = layout_gui_item_on(item, face.face_y, face.face_h, has_text ? layout_.width : 0.0f, has_text ? layout_.height : 0.0f, aspect);

    if (has_fill) {
        const glm::vec4 fill = dimmed(item.background, item, true);
        // The edge is the face's own shape moved down by the depth. It has to be added first, so
        // that the face covers all but its lowest strip.
        if (face.edge_shown)
            add_quad(KindBox, atlas_texture_, item.x, face.edge_y, item.x + item.w, face.edge_y + face.face_h, 0, 0, 0, 0,
                     glm::vec4(glm::vec3(fill) * raised_edge_brightness, fill.a), place.corner_radius, clip);
        add_quad(KindBox, atlas_texture_, item.x, face.face_y, item.x + item.w, face.face_y + face.face_h, 0, 0, 0, 0,
                 fill, place.corner_radius, clip);
        if (item.kind == GuiItem::Kind::Button && item.depth > 0.0f) {
            // A soft shine over the upper part of a raised face.
            const float inset = std::min(place.corner_radius * 0.35f + 2.0f, face.face_h * 0.2f);
            // With a radius of 10 and a face 34 high the inset is 5.5, so the shine lies 5.5 to
            // 16.3 pixels below the face's top with a radius of 4.5. Capping the inset at 0.2 of
            // the height keeps the shine's top above its bottom at 0.48, however low the face is.
            add_quad(KindBox, atlas_texture_, item.x + inset, face.face_y + inset, item.x + item.w - inset,
                     face.face_y + face.face_h * 0.48f, 0, 0, 0, 0, glm::vec4(1, 1, 1, shine_opacity * fill.a),
                     std::max(place.corner_radius - inset, 0.0f), clip);
        }
    }
    if (has_text && item.kind == GuiItem::Kind::Label && item.plate.a > 0.0f) {
        // The plate hugs the text block, a little wider than tall, within the label's rectangle.
        const float px = size_px * plate_padding_em_x, py = size_px * plate_padding_em_y;
        // At 20 pixels an em the plate reaches 10 pixels to each side and 3.6 up and down. It is
        // cut to the item's rectangle even when the text itself may run past it.
        const float x0 = std::max(place.text_x - px, item.x), x1 = std::min(place.text_x + layout_.width + px, item.x + item.w);
        const float y0 = std::max(place.text_y - py, item.y), y1 = std::min(place.text_y + layout_.height + py, item.y + item.h);
        const float radius = std::min(size_px * plate_radius_em, (y1 - y0) * 0.5f);
        add_quad(KindBox, atlas_texture_, x0, y0, x1, y1, 0, 0, 0, 0, dimmed(item.plate, item, true), radius, clip);
    }
    const glm::vec4 content = dimmed(item.color, item, false);
    // The image takes the same colour and dimming as the text.
    if (image && place.image_w > 0.0f)
        add_quad(KindImage, image->id, place.image_x, place.image_y, place.image_x + place.image_w,
                 place.image_y + place.image_h, 0, 0, 1, 1, content, 0, clip);
    // A text allowed past its rectangle is clipped only by the screen.
    const glm::vec4 text_clip = item.clip_text ? clip : glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f);
    // A text's rim is read from the same glyph field as the text, a little further out: a soft
    // dark edge round every glyph that reads over any background, drawn with the glyph itself.
    glm::vec2 rim_reach(0.0f);
    glm::vec4 rim(0.0f);
    if (item.text_shadow.a > 0.0f) {
        // The reach is at least a pixel but cannot go beyond the baked field. At 20 pixels it is
        // 0.06 em, at 10 the pixel minimum makes it 0.1, and at 5 the minimum of 0.2 is cut to
        // 0.125.
        const float reach_em = std::min(std::max(1.0f, size_px * shadow_radius_em) / size_px, FontAtlas::field_reach_em());
        // Both thresholds are field values from 0 to 1: a reach of 0.06 em puts the rim's outer
        // end at about 0.26 and its solid part from 0.38, below the outline's 0.50.
        const float outer = FontAtlas::outline_field() - reach_em * FontAtlas::field_per_em();
        const float solid = FontAtlas::outline_field() - rim_solid_from * reach_em * FontAtlas::field_per_em();
        // At full reach the outer threshold would be 0, the value of empty atlas pixels; the floor
        // keeps it above that.
        rim_reach = glm::vec2(std::max(outer, 0.01f), solid);
        // Following the content's opacity lets the rim fade together with a disabled item's text.
        rim = glm::vec4(glm::vec3(item.text_shadow), item.text_shadow.a * content.a * rim_opacity);
    }
    for (const GlyphQuad& q : layout_.quads)
        add_quad(KindGlyph, atlas_texture_, place.text_x + q.x0, place.text_y + q.y0, place.text_x + q.x1,
                 place.text_y + q.y1, q.u0, q.v0, q.u1, q.v1, content, 0, text_clip, rim_reach, rim);
}

// With nothing to draw it returns before touching any GL state. Otherwise depth testing and
// culling are still off afterwards, so a pass that needs them has to enable them itself.
void GuiPass::draw(const GuiDrawList& list, const FrameTarget& target) {
    vertices_.clear();
    batches_.clear();
    for (const GuiItem& item : list.items) add_item(item);
    if (vertices_.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: a half-opaque quad over an opaque
    // pixel leaves 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Storage is made twice as large as needed, so a slowly growing list does not reallocate every
    // frame. The capacity counts vertices, not bytes.
    if (vertices_.size() > capacity_) {
        capacity_ = vertices_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    program_.use();
    glUniform2f(screen_uniform_, static_cast<float>(target.width), static_cast<float>(target.height));
    glUniform1i(texture_uniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertex_array_);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.draw_calls;
        stats_.triangles += static_cast<long>(b.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask too, so a later clear would do nothing if it
    // stayed off.
    glDepthMask(GL_TRUE);
}

}  // namespace st::gl
