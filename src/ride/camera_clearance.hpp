#pragma once
// Hides solid scenery parts while the camera sits inside them, so the view never goes dark.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"
#include "ride/step_order.hpp"

namespace skv {

class camera_clearance : public Component {
  public:
    Handle<GameObject> camera;
    // Parts under unscaled parents, each hidden while the camera is inside its mesh's box.
    std::vector<Handle<MeshRenderer>> parts;
    float margin = 0.5f;  // world units around a part, beyond the near plane's corners

    // Whether `point` (world) lies within `margin` of the box around `part`'s mesh.
    static bool inside(const MeshRenderer& part, Vec3 point, float margin);

    void update() override;
    int update_order() const override { return step_order::clearance; }
};

}  // namespace skv
