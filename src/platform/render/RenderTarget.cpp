/*
 * Keeps one framebuffer with two renderbuffers alive between frames, rebuilding all three only
 * when Bind gets a new size. A frame calls Bind, draws, then BlitToScreen, which reads the size
 * Bind stored.
 */
#include "platform/render/RenderTarget.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include "platform/render/GlContext.h"

RenderTarget::~RenderTarget() {
    // GL delete calls need a current context; without one the names are simply dropped.
    if (GlContext::IsCurrent()) Release();
}

bool RenderTarget::Bind(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // On failure Release zeroes the names, so the next Bind builds again instead of taking the
    // early return.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        spdlog::error("renderer: a {}x{} offscreen framebuffer is incomplete; drawing at screen size", width,
                      height);
        Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::BlitToScreen(int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only: GL rejects linear filtering when depth is included. A 640x360 image on a
    // 1280x720 screen stretches each pixel over 2x2.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Forget() {
    // Zeroed names make the next Bind rebuild and Release skip its deletes.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void RenderTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    Forget();
}
