#pragma once
// One frame's picture of a world: the 3D scene, then the UI over it.

#include <string>

#include "platform/gpu_resource_cache.hpp"
#include "platform/scene_renderer.hpp"
#include "platform/ui_renderer.hpp"

namespace skv {

class World;

class Renderer {
  public:
    // Needs a current OpenGL 3.3 core context; false with a message when the shaders fail.
    bool init(std::string& error);
    void draw(const World& world, int width, int height);

    SceneRenderer& scene() { return scene_; }
    UiRenderer& ui() { return ui_; }
    GpuResourceCache& cache() { return cache_; }

  private:
    // Declared first so that it outlives the renderers that draw with it.
    GpuResourceCache cache_;
    SceneRenderer scene_;
    UiRenderer ui_;
    long frames_ = 0;
};

}  // namespace skv
