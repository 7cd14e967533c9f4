#pragma once
// A directional light shining along its object's forward direction.

#include "common/component.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class Light : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::light;
    Light() : Component(kind_id) {}

    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    // The sky's light: `ambient` on faces turned up, `ground` on faces turned down (the
    // light thrown back by the ground), blended between.
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    Color ground{0.35f, 0.38f, 0.45f, 1};
};

}  // namespace skv
