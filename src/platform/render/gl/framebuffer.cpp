/*
 * Creates and frees the GL objects of an offscreen target and turns multisampled drawing into
 * plain pixels. A caller runs ensure(), draws into target(), then calls resolve() before reading;
 * without multisampling both framebuffers are the same one and resolve() has nothing to do. An id
 * of 0 means that the object does not exist, which the reuse test and release() rely on. The GL
 * context must be current throughout, for the destructor too.
 */
#include "platform/render/gl/framebuffer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace st::gl {

namespace {

// Checks whichever framebuffer is bound now, so it has to run before another one is bound.
void require_complete(int width, int height) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "render: a %dx%d framebuffer is incomplete\n", width, height);
        std::abort();
    }
}

// Leaves the new renderbuffer bound but unattached; the caller attaches it and owns the id.
GLuint renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return id;
}

}  // namespace

int max_samples() {
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

Framebuffer::~Framebuffer() { release(); }

// Zeroing the ids makes a second call harmless and forces the next ensure() to rebuild, whatever
// depth_ still holds.
void Framebuffer::release() {
    for (GLuint* fb : {&framebuffer_, &multisample_framebuffer_})
        if (*fb) glDeleteFramebuffers(1, fb);
    if (color_texture_) glDeleteTextures(1, &color_texture_);
    for (GLuint* rb : {&color_buffer_, &depth_buffer_, &multisample_color_, &multisample_depth_})
        if (*rb) glDeleteRenderbuffers(1, rb);
    framebuffer_ = color_texture_ = color_buffer_ = depth_buffer_ = 0;
    multisample_framebuffer_ = multisample_color_ = multisample_depth_ = 0;
    width_ = height_ = samples_ = 0;
}

void Framebuffer::ensure(int width, int height, bool color_texture, int samples, bool depth) {
    // Settled before the comparison below: where the driver offers 4 samples, a request for 8
    // would otherwise differ from samples_ and remake the buffers on every call.
    samples = samples > 1 ? std::min(samples, max_samples()) : 0;
    if (framebuffer_ && width == width_ && height == height_ && (color_texture_ != 0) == color_texture &&
        samples == samples_ && depth == depth_)
        return;
    // From here on bindings change, and the framebuffer made last stays bound on return.
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    depth_ = depth;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (color_texture) {
        glGenTextures(1, &color_texture_);
        glBindTexture(GL_TEXTURE_2D, color_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with this single level the texture would
        // be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
    } else {
        color_buffer_ = renderbuffer(GL_RGBA8, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer_);
    }
    // With multisampling, depth testing happens in the other framebuffer, and this one only
    // receives resolved colour.
    if (samples_ == 0 && depth_) {
        depth_buffer_ = renderbuffer(GL_DEPTH_COMPONENT24, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
    }
    require_complete(width, height);
    if (samples_ > 0) {
        glGenFramebuffers(1, &multisample_framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, multisample_framebuffer_);
        multisample_color_ = renderbuffer(GL_RGBA8, width, height, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisample_color_);
        if (depth_) {
            multisample_depth_ = renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisample_depth_);
        }
        require_complete(width, height);
    }
}

void Framebuffer::resolve() const {
    if (!multisample_framebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisample_framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Only colour is copied, so depth cannot be read from the plain framebuffer afterwards.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Unbinds both the read and draw targets; a reader has to bind read_framebuffer() itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace st::gl
