#pragma once
// The traffic vehicles' models and skins: a heavy sports bike and a light cruiser, each with
// its rider, and the generated skin textures they are dressed with.

#include <string>
#include <vector>

#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

class World;

class VehicleModels {
  public:
    enum class Rider { heavy, light };
    static constexpr int kSkins = 10;

    // Ten bike skins and ten rider skins, shared by every vehicle (each renderer keeps its
    // own material that points to one).
    static const std::vector<TextureRef>& bike_skins();
    static const std::vector<TextureRef>& rider_skins();

    // The bike ("bike_crb") and the rider ("biker-v3") under `heavy`, facing +z on the
    // ground; the light kind is a long, low cruiser with an upright rider.
    static void build(World& world, GameObject& heavy, Rider kind);
};

}  // namespace skv
