// Where a pass draws: the window's own framebuffer, or one of ours (the offscreen screen, a
// render texture).
#pragma once

namespace st::gl {

struct FrameTarget {
    unsigned framebuffer = 0;  // 0: the window's
    int width = 0, height = 0;
    bool top_down = false;     // rows stored from the top (render textures, so they read like images)
};

/// A colour and depth framebuffer of our own, drawn with `samples` samples a pixel (smooth
/// edges) and resolved into a plain one for reading. With `color_texture` the resolved colour can
/// be sampled (a render texture); otherwise it is a renderbuffer (the offscreen screen).
class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    /// Makes (or remakes, when anything changed) the buffers; without `depth` colour only (a
    /// screen that only has the scene's picture and the GUI put on it).
    void ensure(int width, int height, bool color_texture, int samples, bool depth = true);
    /// Where to draw.
    FrameTarget target(bool top_down) const { return {draw_framebuffer(), width_, height_, top_down}; }
    /// Frees the buffers (ensure makes them again).
    void release_buffers() { release(); }
    /// Copies what was drawn into the plain buffer (the texture, or what read_framebuffer reads).
    void resolve() const;
    /// Where to read the resolved pixels from.
    unsigned read_framebuffer() const { return framebuffer_; }
    unsigned color_texture() const { return color_texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned draw_framebuffer() const { return multisample_framebuffer_ ? multisample_framebuffer_ : framebuffer_; }
    void release();
    unsigned framebuffer_ = 0, color_texture_ = 0, color_buffer_ = 0, depth_buffer_ = 0;
    unsigned multisample_framebuffer_ = 0, multisample_color_ = 0, multisample_depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool depth_ = true;
};

/// The most samples a pixel the driver offers for our framebuffers.
int max_samples();

}  // namespace st::gl
