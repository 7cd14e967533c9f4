#pragma once
// Low-poly models built from the primitive meshes: the bike and its rider, scenery.

#include <string>
#include <vector>

#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

class World;

class LowPolyModels {
  public:
    struct Part {
        MeshRef mesh;
        Vec3 position;
        Vec3 euler;
        Vec3 scale{1, 1, 1};
    };
    // One mesh made of several placed parts.
    static MeshRef merge(std::string name, const std::vector<Part>& parts);

    // Shared unit shapes.
    static MeshRef unit_box();
    static MeshRef unit_cylinder();
    static MeshRef unit_sphere();
    // A cone of base diameter 1 and height 1, its base on y = 0.
    static MeshRef unit_cone();

    // An object with a mesh renderer of the given colour.
    static GameObject& add_mesh(World& world, GameObject* parent, const std::string& name,
                                MeshRef mesh, Color color, Vec3 position = {}, Vec3 euler = {},
                                Vec3 scale = {1, 1, 1});

    // The bike ("bike_crb") and the rider ("biker-v3") under `heavy`, facing +z with the
    // wheels on the ground; each carries its main mesh renderer, the smaller parts are
    // its children. Where the world has models, bike `model` (0 to 4) and the rider's model
    // are laid over them (ModelDressing).
    static void build_bike_and_rider(World& world, GameObject& heavy, Color bike, Color suit,
                                     int model = 0);

    // Scenery standing on the ground at a position; `size` scales it.
    static GameObject& tree(World& world, GameObject* parent, Vec3 position, float size);
    static GameObject& rock(World& world, GameObject* parent, Vec3 position, float size, float yaw);
    static GameObject& building(World& world, GameObject* parent, Vec3 position, Vec3 size,
                                float yaw, Color color);
};

}  // namespace skv
