#pragma once
// The view the renderer draws from; the first enabled camera of the scene is used.

#include "common/component.hpp"
#include "common/mesh_data.hpp"

namespace skv {

class Camera : public Component {
  public:
    static constexpr ComponentKind kind_id = ComponentKind::camera;
    Camera() : Component(kind_id) {}

    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 3000;
    Color sky_top{0.35f, 0.55f, 0.85f, 1};
    Color sky_horizon{0.80f, 0.87f, 0.95f, 1};
    Color fog_color{0.78f, 0.85f, 0.93f, 1};
    float fog_start = 400;
    float fog_end = 2200;
};

}  // namespace skv
