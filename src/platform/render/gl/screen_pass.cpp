/*
 * Covers the whole target with one triangle that samples the scene's colour texture, through a
 * copy or a smoothing program built on first request and kept, and leaves the GL state it sets for
 * the next pass to change.
 */
#include "platform/render/gl/screen_pass.hpp"

#include <epoxy/gl.h>

#include "platform/render/gl/shaders.hpp"

namespace st::gl {

ScreenPass::Way::Way(const char* name, const char* fragment_source)
    : program(name, screen_vertex_shader, fragment_source) {
    scene_uniform = program.uniform("u_scene");
    texel_uniform = program.uniform("u_texel");
}

ScreenPass::ScreenPass(RenderStats& stats) : stats_(stats) { glGenVertexArrays(1, &empty_vertex_array_); }

ScreenPass::~ScreenPass() { glDeleteVertexArrays(1, &empty_vertex_array_); }

ScreenPass::Way& ScreenPass::way(bool smooth_edges) {
    std::optional<Way>& way = smooth_edges ? smooth_ : copy_;
    if (!way) way.emplace(smooth_edges ? "screen smooth" : "screen copy",
                          smooth_edges ? screen_smooth_fragment_shader : screen_copy_fragment_shader);
    return *way;
}

void ScreenPass::draw(const Framebuffer& scene, const FrameTarget& target, bool smooth_edges) {
    Way& w = way(smooth_edges);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // State left by earlier passes could otherwise reject, clip or blend the triangle.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    w.program.use();
    glUniform1i(w.scene_uniform, 0);
    // Only the smoothing shader declares u_texel; it steps between the scene's pixels, so the size
    // is the scene's, not the target's.
    if (w.texel_uniform >= 0)
        glUniform2f(w.texel_uniform, 1.0f / static_cast<float>(scene.width()), 1.0f / static_cast<float>(scene.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color_texture());
    glBindVertexArray(empty_vertex_array_);
    // The vertex shader turns vertices 0, 1, 2 into corners (-1,-1), (3,-1), (-1,3); on screen,
    // v_uv runs from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    ++stats_.triangles;
}

}  // namespace st::gl
