// Where a pass draws: the window's own framebuffer, or one of ours (the offscreen screen, a
// render texture, the shadow map).
#pragma once

namespace st::gl {

struct FrameTarget {
    unsigned framebuffer = 0;  // 0: the window's
    int width = 0, height = 0;
    bool top_down = false;     // rows stored from the top (render textures, so they read like images)
};

/// A colour and depth framebuffer of our own. With `color_texture` its colour can be sampled
/// (a render texture); otherwise it is a renderbuffer (the offscreen screen).
class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    /// Makes (or remakes, when the size changed) the buffers.
    void ensure(int width, int height, bool color_texture);
    FrameTarget target(bool top_down) const { return {framebuffer_, width_, height_, top_down}; }
    unsigned color_texture() const { return color_texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    unsigned framebuffer_ = 0, color_texture_ = 0, color_buffer_ = 0, depth_buffer_ = 0;
    int width_ = 0, height_ = 0;
};


}  // namespace st::gl
