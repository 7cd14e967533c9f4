#include "platform/renderer.hpp"

#include <algorithm>
#include <cmath>

namespace skv {

namespace {

// The small 3D image over the whole window as two triangles (vertices from their index),
// sampled unfiltered.
const char* kStretchVs = R"(
out vec2 v_uv;
void main() {
    const vec2 corner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1),
                                   vec2(0, 0), vec2(1, 1), vec2(0, 1));
    v_uv = corner[gl_VertexID];
    gl_Position = vec4(v_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFs = R"(
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 o_color;
void main() { o_color = texture(u_image, v_uv); }
)";

}  // namespace

Renderer::~Renderer() {
    release_target();
    if (stretch_vao_) glDeleteVertexArrays(1, &stretch_vao_);
}

bool Renderer::init(std::string& error) {
    if (!scene_.init(error)) return false;
    if (!ui_.init(error)) return false;
    if (!stretch_.build(kStretchVs, kStretchFs, error)) return false;
    stretch_.use();
    glUniform1i(stretch_.uniform("u_image"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &stretch_vao_);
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
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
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
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = colour_ = depth_ = 0;
    target_w_ = target_h_ = 0;
}

// Unfiltered: half scale gives clean 2 x 2 blocks. A textured quad costs a software driver
// less than glBlitFramebuffer's general path for the same stretch.
void Renderer::stretch(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    stretch_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(stretch_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

void Renderer::draw(const World& world, int width, int height, float alpha) {
    if (width <= 0 || height <= 0) return;
    // The time from one frame to the next steers an automatic scale.
    const auto now = std::chrono::steady_clock::now();
    if (frames_ > 0) scale_.frame(std::chrono::duration<double>(now - last_frame_).count());
    last_frame_ = now;

    const float s = scale_.scale();
    scene_.set_shadows(shadows_ && s >= kShadowScale);
    int sw = std::max(1, int(std::lround(float(width) * s)));
    int sh = std::max(1, int(std::lround(float(height) * s)));
    if (sw < width || sh < height) make_target(sw, sh);
    if (fbo_ && sw == target_w_ && sh == target_h_) {
        // Drawn small, then stretched over the window; the UI goes on top at full size.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        scene_.draw(world, cache_, sw, sh, alpha);
        stretch(width, height);
    } else {
        if (fbo_ && sw >= width && sh >= height) release_target();
        sw = width;
        sh = height;
        scene_.draw(world, cache_, width, height, alpha);
    }
    scene_w_ = sw;
    scene_h_ = sh;
    ui_.draw(world, cache_, width, height);
    // Scene loads drop meshes and textures; their GPU copies go a little later.
    if (++frames_ % 120 == 0) cache_.evict_dead();
}

}  // namespace skv
