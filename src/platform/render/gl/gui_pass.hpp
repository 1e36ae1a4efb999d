// Drawing the GUI draw list over the frame, in screen pixels with y growing downwards: boxes and
// buttons as rounded rectangles (raised buttons on a darker edge they sink onto when pressed),
// labels on their plates, images left of their text, text from the glyph atlas with an optional
// soft rim, all in as few draws as the textures allow.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/gui/gui_draw_list.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/render/gl/framebuffer.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl/texture_cache.hpp"
#include "platform/render/gl_renderer.hpp"

namespace st::gl {

/// Where the parts of one item go inside its rectangle, in pixels (y down).
struct GuiItemLayout {
    float image_x = 0, image_y = 0, image_w = 0, image_h = 0;  // image_w 0: no image
    float text_x = 0, text_y = 0;                                // the text block's top left
    float corner_radius = 0;
};
/// Lays out an item whose text block measures text_w x text_h and whose image has the aspect
/// `image_aspect` (width / height; 0 without an image).
GuiItemLayout layout_gui_item(const GuiItem& item, float text_w, float text_h, float image_aspect);
/// The same inside the part of the item from `face_y` down `face_h` pixels (a raised button's face).
GuiItemLayout layout_gui_item_on(const GuiItem& item, float face_y, float face_h, float text_w, float text_h,
                                 float image_aspect);
/// The rounding of an item's corners in pixels: its own (at most half its shorter side), or
/// automatically a quarter of its shorter side, at most 14.
float corner_radius_of(const GuiItem& item);

/// Where a button's face lies: a raised button (depth above 0) has its face at the top of its
/// rectangle and its darker edge showing below; pressed, the face sinks by the depth and hides it.
struct GuiButtonFace {
    float face_y = 0, face_h = 0;
    bool edge_shown = false;
    float edge_y = 0;  // the edge's top (it is as tall as the face)
};
GuiButtonFace raised_button_face(const GuiItem& item);

class GuiPass {
public:
    GuiPass(TextureCache& textures, const FontAtlas* font, unsigned atlas_texture, RenderStats& stats);
    ~GuiPass();
    GuiPass(const GuiPass&) = delete;
    GuiPass& operator=(const GuiPass&) = delete;

    void draw(const GuiDrawList& list, const FrameTarget& target);

private:
    struct Vertex {
        float pixel[2];
        float uv[2];
        float color[4];
        float shape[4];  // kind, then a box's half width, half height and corner radius, or a
                         // glyph's field values where its rim starts and where the rim is solid
        float local[2];
        float clip[4];
        float rim[4];    // a glyph's rim colour (alpha 0: none)
    };
    struct Batch {
        unsigned texture;
        size_t first, count;
    };
    enum Kind { KindBox = 0, KindGlyph = 1, KindImage = 2 };

    void add_item(const GuiItem& item);
    /// A quad. `radius` rounds a box's corners; a glyph's rim, of colour `rim`, starts where the
    /// glyph's field reads rim_reach.x and is solid from where it reads rim_reach.y.
    void add_quad(Kind kind, unsigned texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                  float v1, const glm::vec4& color, float radius, const glm::vec4& clip,
                  const glm::vec2& rim_reach = {}, const glm::vec4& rim = {});

    TextureCache& textures_;
    const FontAtlas* font_;
    unsigned atlas_texture_;
    RenderStats& stats_;
    Program program_;
    int screen_uniform_ = -1, texture_uniform_ = -1;
    unsigned vertex_array_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    TextLayout layout_;
};

}  // namespace st::gl
