#pragma once
// One frame's picture of a world: the 3D scene (at the render scale), then the UI over it.

#include <chrono>
#include <string>

#include "platform/gpu_resource_cache.hpp"
#include "platform/render_scale.hpp"
#include "platform/scene_renderer.hpp"
#include "platform/shader_program.hpp"
#include "platform/ui_renderer.hpp"

namespace skv {

class World;

class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 core context; false with a message when the shaders fail.
    bool init(std::string& error);
    // A fixed scale from RenderScale::kMin to kMax, RenderScale::kAuto or kByDriver (after init).
    void set_render_scale(float setting);
    // Shadows from the shadow map (where the driver has one) while the 3D pass is drawn at
    // kShadowScale or more; else, and when off, the blob shadows under the bikes.
    static constexpr float kShadowScale = 0.75f;
    void set_shadows(bool on) { shadows_ = on; }
    // `alpha`: the 3D scene's place between the previous world step and the latest (see
    // SceneRenderer::draw); the UI is drawn as it is.
    void draw(const World& world, int width, int height, float alpha = 1);
    // After every world step, so that frames between steps can blend (see SceneRenderer).
    void keep_step(const World& world) { scene_.keep_step(world); }

    SceneRenderer& scene() { return scene_; }
    const SceneRenderer& scene() const { return scene_; }
    UiRenderer& ui() { return ui_; }
    GpuResourceCache& cache() { return cache_; }
    const RenderScale& render_scale() const { return scale_; }
    // The GL_RENDERER text, and whether it names a software rasteriser.
    const std::string& gl_renderer() const { return gl_renderer_; }
    bool software() const { return software_; }
    // The size the last 3D pass was drawn at.
    int scene_width() const { return scene_w_; }
    int scene_height() const { return scene_h_; }

  private:
    // The offscreen target of a 3D pass drawn smaller than the window.
    void make_target(int width, int height);
    void release_target();
    // Draws the offscreen image over the whole window.
    void stretch(int width, int height);

    // Declared first so that it outlives the renderers that draw with it.
    GpuResourceCache cache_;
    SceneRenderer scene_;
    UiRenderer ui_;
    RenderScale scale_;
    std::string gl_renderer_;
    bool software_ = false;
    bool shadows_ = true;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;  // colour_ is a texture
    ShaderProgram stretch_;
    GLuint stretch_vao_ = 0;
    int target_w_ = 0, target_h_ = 0;
    int scene_w_ = 0, scene_h_ = 0;
    std::chrono::steady_clock::time_point last_frame_{};
    long frames_ = 0;
};

}  // namespace skv
