#include "platform/render/gl/framebuffer.hpp"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace st::gl {

Framebuffer::~Framebuffer() { release(); }

void Framebuffer::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_texture_) glDeleteTextures(1, &color_texture_);
    if (color_buffer_) glDeleteRenderbuffers(1, &color_buffer_);
    if (depth_buffer_) glDeleteRenderbuffers(1, &depth_buffer_);
    framebuffer_ = color_texture_ = color_buffer_ = depth_buffer_ = 0;
    width_ = height_ = 0;
}

void Framebuffer::ensure(int width, int height, bool color_texture) {
    if (framebuffer_ && width == width_ && height == height_ && (color_texture_ != 0) == color_texture) return;
    release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (color_texture) {
        glGenTextures(1, &color_texture_);
        glBindTexture(GL_TEXTURE_2D, color_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
    } else {
        glGenRenderbuffers(1, &color_buffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_buffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer_);
    }
    glGenRenderbuffers(1, &depth_buffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "render: a %dx%d framebuffer is incomplete\n", width, height);
        std::abort();
    }
}

}  // namespace st::gl
