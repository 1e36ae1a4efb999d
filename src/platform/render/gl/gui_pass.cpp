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

glm::vec4 dimmed(glm::vec4 c, const GuiItem& item, bool is_background) {
    if (is_background && item.pressed) c = glm::vec4(glm::vec3(c) * pressed_brightness, c.a);
    if (!item.enabled) c = glm::vec4(glm::vec3(c) * disabled_brightness, c.a * disabled_opacity);
    return c;
}

}  // namespace

GuiItemLayout layout_gui_item(const GuiItem& item, float text_w, float text_h, float image_aspect) {
    GuiItemLayout out;
    out.corner_radius = std::clamp(std::min(item.w, item.h) * 0.25f, 0.0f, max_corner_radius_px);
    const float pad = std::max(0.0f, std::min(max_padding_px, std::min(item.w, item.h) * 0.1f));
    const float cx = item.x + pad, cy = item.y + pad;
    const float cw = std::max(item.w - 2.0f * pad, 0.0f), ch = std::max(item.h - 2.0f * pad, 0.0f);
    const bool has_text = text_w > 0.0f;
    float iw = 0.0f, ih = 0.0f;
    if (image_aspect > 0.0f) {
        // As tall as the rectangle allows, but leaving the text at least half the width.
        ih = ch;
        iw = ih * image_aspect;
        const float max_w = has_text ? cw * 0.5f : cw;
        if (iw > max_w) {
            iw = max_w;
            ih = iw / image_aspect;
        }
    }
    const float gap = iw > 0.0f && has_text ? image_text_gap_px : 0.0f;
    const float group_w = iw + gap + text_w, group_h = std::max(ih, text_h);
    const bool centred = item.align == GuiAlign::MiddleCenter || item.align == GuiAlign::UpperCenter;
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
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, pixel));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 2, offsetof(Vertex, local));
    attribute(5, 4, offsetof(Vertex, clip));
    glBindVertexArray(0);
}

GuiPass::~GuiPass() {
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteBuffers(1, &buffer_);
}

void GuiPass::add_quad(Kind kind, unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0,
                       float u1, float v1, const glm::vec4& color, float radius, const glm::vec4& clip) {
    // A box needs no texture, so it joins whatever batch is open.
    if (kind == KindBox && !batches_.empty()) texture = batches_.back().texture;
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, vertices_.size(), 0});
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    auto vertex = [&](float x, float y, float u, float v) {
        return Vertex{{x, y},
                      {u, v},
                      {color.r, color.g, color.b, color.a},
                      {static_cast<float>(kind), hw, hh, radius},
                      {x - (x0 + hw), y - (y0 + hh)},
                      {clip.x, clip.y, clip.z, clip.w}};
    };
    const Vertex a = vertex(x0, y0, u0, v0), b = vertex(x1, y0, u1, v0), c = vertex(x1, y1, u1, v1),
                 d = vertex(x0, y1, u0, v1);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batches_.back().count += 6;
}

void GuiPass::add_item(const GuiItem& item) {
    if (item.w <= 0.0f || item.h <= 0.0f) return;
    const glm::vec4 clip(item.x, item.y, item.x + item.w, item.y + item.h);
    const bool has_fill = item.kind != GuiItem::Kind::Label && item.background.a > 0.0f;

    const bool has_text = font_ && !item.text.empty();
    const auto size_px = static_cast<float>(std::max(item.font_size, 1));
    const bool centred = item.align == GuiAlign::MiddleCenter || item.align == GuiAlign::UpperCenter;
    if (has_text) font_->layout(item.text, size_px, centred ? TextAlign::Center : TextAlign::Left, layout_);
    else layout_.clear();

    const GpuTexture* image = item.image.valid() ? &textures_.get(item.image) : nullptr;
    const float aspect = image ? static_cast<float>(image->width) / static_cast<float>(std::max(image->height, 1)) : 0.0f;
    const GuiItemLayout place = layout_gui_item(item, has_text ? layout_.width : 0.0f, has_text ? layout_.height : 0.0f, aspect);

    if (has_fill)
        add_quad(KindBox, atlas_texture_, item.x, item.y, item.x + item.w, item.y + item.h, 0, 0, 0, 0,
                 dimmed(item.background, item, true), place.corner_radius, clip);
    const glm::vec4 content = dimmed(item.color, item, false);
    if (image && place.image_w > 0.0f)
        add_quad(KindImage, image->id, place.image_x, place.image_y, place.image_x + place.image_w,
                 place.image_y + place.image_h, 0, 0, 1, 1, content, 0, clip);
    for (const GlyphQuad& q : layout_.quads)
        add_quad(KindGlyph, atlas_texture_, place.text_x + q.x0, place.text_y + q.y0, place.text_x + q.x1,
                 place.text_y + q.y1, q.u0, q.v0, q.u1, q.v1, content, 0, clip);
}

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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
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
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace st::gl
