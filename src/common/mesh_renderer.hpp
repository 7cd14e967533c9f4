#pragma once
// Draws a mesh at its object's transform with a material.

#include "common/component.hpp"
#include "common/mesh_data.hpp"

namespace skv {

struct Material {
    Color color;
    TextureRef main_texture;  // none: plain colour
    bool unlit = false;
    bool transparent = false;
};

class MeshRenderer : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::mesh_renderer;
    MeshRenderer() : Component(kind_id) {}

    MeshRef mesh;
    Material material;
    bool cast_shadow = true;
};

}  // namespace skv
