#pragma once
// The generated sprites that UI layouts name: white shapes, tinted by an image's colour.

#include <span>
#include <string_view>

#include "common/mesh_data.hpp"

namespace skv {

class UiSprites {
  public:
    // The names a layout may use.
    static std::span<const std::string_view> names();
    static bool known(std::string_view name);
    // The sprite of a name; null for an unknown name. The same name gives the same texture.
    TextureRef get(std::string_view name);

  private:
    TextureRef round_, ring_;
};

}  // namespace skv
