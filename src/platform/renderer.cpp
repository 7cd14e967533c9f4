#include "platform/renderer.hpp"

namespace skv {

bool Renderer::init(std::string& error) {
    if (!scene_.init(error)) return false;
    if (!ui_.init(error)) return false;
    return true;
}

void Renderer::draw(const World& world, int width, int height) {
    if (width <= 0 || height <= 0) return;
    scene_.draw(world, cache_, width, height);
    ui_.draw(world, cache_, width, height);
    // Scene loads drop meshes and textures; their GPU copies go a little later.
    if (++frames_ % 120 == 0) cache_.evict_dead();
}

}  // namespace skv
