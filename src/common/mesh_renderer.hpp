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
    // The sun's highlight (Blinn-Phong): its strength (0: none) and its exponent.
    float specular = 0;
    float shininess = 32;
};

class MeshRenderer : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::mesh_renderer;
    MeshRenderer() : Component(kind_id) {}

    MeshRef mesh;
    Material material;
    bool cast_shadow = true;
    // A dark disc standing in for a cast shadow: drawn only while the renderer casts none.
    bool shadow_stand_in = false;
};

}  // namespace skv
