#pragma once
// The five bikes' looks, shared by the menu's display bikes and the race: the paint of each
// bike and the suit of its rider, as generated textures.

#include <vector>

#include "common/mesh_data.hpp"

namespace skv {

class BikeLooks {
  public:
    static constexpr int kBikes = 5;
    static std::vector<TextureRef> bike_textures();
    static std::vector<TextureRef> rider_textures();
    // The bike's main colour, for panels and icons.
    static Color paint(int index);
};

}  // namespace skv
