// Putting the scene, drawn into a texture of its own, on the screen: stretched to the screen's
// size when it was drawn smaller, its edges softened on request. The GUI is drawn after it, at
// the screen's own resolution.
#pragma once
#include <optional>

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
    /// Builds now the program that draw uses with `smooth_edges` (else it is made on first use).
    void build(bool smooth_edges) { way(smooth_edges); }

private:
    /// A program of the pass, built on its first use (most presets use only one).
    struct Way {
        Program program;
        int scene_uniform = -1, texel_uniform = -1;
        Way(const char* name, const char* fragment_source);
    };

    Way& way(bool smooth_edges);

    RenderStats& stats_;
    std::optional<Way> copy_, smooth_;
    unsigned empty_vertex_array_ = 0;
};

}  // namespace st::gl
