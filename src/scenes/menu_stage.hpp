#pragma once
// What the menu screens share: their layout built under the scene's root, and a stage for
// their 3D objects standing in front of the menu's camera.

#include <memory>
#include <string_view>

#include "common/game_object.hpp"
#include "formats/ui_layout.hpp"
#include "scenes/ui_builder.hpp"

namespace skv {

class World;

class MenuStage {
  public:
    // The screen's layout content/ui/NAME.toml built at the root (an empty one, with the
    // problem logged, when it cannot be read). The layout stays with the world.
    static UiTree build_screen(World& world, std::string_view name);
    // An object under `parent` placed `offset` ahead of the scene's first camera (camera
    // space: x right, y up, z ahead) and turned as the camera is; so its local x runs to the
    // right of the screen and its local -z toward the viewer.
    static GameObject& in_front_of_camera(World& world, GameObject& parent, const std::string& name,
                                          Vec3 offset);
};

}  // namespace skv
