// Putting the scene, drawn into a texture of its own, on the screen: stretched to the screen's
// size when it was drawn smaller, its edges softened on request. The GUI is drawn after it, at
// the screen's own resolution.
#pragma once
#include "platform/render/gl/framebuffer.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl_renderer.hpp"

namespace st::gl {

class ScreenPass {
public:
    explicit ScreenPass(RenderStats& stats);
    ~ScreenPass();
    ScreenPass(const ScreenPass&) = delete;
    ScreenPass& operator=(const ScreenPass&) = delete;

    /// Draws `scene` (resolved, its colour a texture) over the whole of `target`.
    void draw(const Framebuffer& scene, const FrameTarget& target, bool smooth_edges);

private:
    RenderStats& stats_;
    Program program_;
    int scene_uniform_ = -1, texel_uniform_ = -1, smooth_uniform_ = -1;
    unsigned empty_vertex_array_ = 0;
};

}  // namespace st::gl
