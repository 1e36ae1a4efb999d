#include "platform/render/gl/screen_pass.hpp"

#include <epoxy/gl.h>

#include "platform/render/gl/shaders.hpp"

namespace st::gl {

ScreenPass::ScreenPass(RenderStats& stats)
    : stats_(stats), program_("screen", screen_vertex_shader, screen_fragment_shader) {
    scene_uniform_ = program_.uniform("u_scene");
    texel_uniform_ = program_.uniform("u_texel");
    smooth_uniform_ = program_.uniform("u_smooth");
    glGenVertexArrays(1, &empty_vertex_array_);
}

ScreenPass::~ScreenPass() { glDeleteVertexArrays(1, &empty_vertex_array_); }

void ScreenPass::draw(const Framebuffer& scene, const FrameTarget& target, bool smooth_edges) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    program_.use();
    glUniform1i(scene_uniform_, 0);
    glUniform2f(texel_uniform_, 1.0f / static_cast<float>(scene.width()), 1.0f / static_cast<float>(scene.height()));
    glUniform1i(smooth_uniform_, smooth_edges ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color_texture());
    glBindVertexArray(empty_vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.draw_calls;
    ++stats_.triangles;
}

}  // namespace st::gl
