#include "platform/renderer.hpp"

#include <algorithm>
#include <cmath>

namespace skv {

Renderer::~Renderer() {
    release_target();
}

bool Renderer::init(std::string& error) {
    if (!scene_.init(error)) return false;
    if (!ui_.init(error)) return false;
    const GLubyte* name = glGetString(GL_RENDERER);
    gl_renderer_ = name ? reinterpret_cast<const char*>(name) : "";
    software_ = RenderScale::software_rasteriser(gl_renderer_);
    cache_.set_nearest_mip(software_);
    return true;
}

void Renderer::set_render_scale(float setting) {
    scale_ = RenderScale::from_setting(setting, software_);
}

void Renderer::make_target(int width, int height) {
    if (fbo_ && width == target_w_ && height == target_h_) return;
    release_target();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // No offscreen drawing on this driver: the 3D pass stays at full size.
        release_target();
        scale_ = RenderScale::fixed(1);
        return;
    }
    target_w_ = width;
    target_h_ = height;
}

void Renderer::release_target() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = colour_ = depth_ = 0;
    target_w_ = target_h_ = 0;
}

void Renderer::draw(const World& world, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The time from one frame to the next steers an automatic scale.
    const auto now = std::chrono::steady_clock::now();
    if (frames_ > 0) scale_.frame(std::chrono::duration<double>(now - last_frame_).count());
    last_frame_ = now;

    const float s = scale_.scale();
    int sw = std::max(1, int(std::lround(float(width) * s)));
    int sh = std::max(1, int(std::lround(float(height) * s)));
    if (sw < width || sh < height) make_target(sw, sh);
    if (fbo_ && sw == target_w_ && sh == target_h_) {
        // Drawn small, then stretched over the window; the UI goes on top at full size.
        // Unfiltered: half scale gives clean 2 x 2 blocks, and a software driver stretches
        // that far faster than a filtered copy.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        scene_.draw(world, cache_, sw, sh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        if (fbo_ && sw >= width && sh >= height) release_target();
        sw = width;
        sh = height;
        scene_.draw(world, cache_, width, height);
    }
    scene_w_ = sw;
    scene_h_ = sh;
    ui_.draw(world, cache_, width, height);
    // Scene loads drop meshes and textures; their GPU copies go a little later.
    if (++frames_ % 120 == 0) cache_.evict_dead();
}

}  // namespace skv
