#pragma once
// Models read from files, laid over the objects the builders make: each node's meshes go to
// the object of the node's name, one mesh renderer per material.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

class World;

struct ModelPrimitive {
    MeshRef mesh;
    std::string material;  // the file's material name ("paint", "visor", ...)
    Material look;         // its base colour, unlit and transparent flags
};

struct ModelNode {
    std::string path;  // node names from the file's root down, joined by '/'
    std::vector<ModelPrimitive> primitives;
};

struct Model {
    std::string name;  // the file's name without its extension
    std::vector<ModelNode> nodes;
};
using ModelRef = std::shared_ptr<const Model>;

// The models of a run, by name.
class ModelSet {
  public:
    void add(ModelRef model) { models_.push_back(std::move(model)); }
    const Model* find(std::string_view name) const;
    size_t size() const { return models_.size(); }

  private:
    std::vector<ModelRef> models_;
};

// The world's models ("static" for the run); none in a run that draws nothing.
struct ModelShelf {
    std::shared_ptr<const ModelSet> models;
};

class ModelDressing {
  public:
    // The names of the model files the game uses (without ".gltf").
    static const std::vector<std::string>& names();
    // The name of bike i's model (0 to 4), "bike_1" ... "bike_5".
    static std::string bike(int index);

    // Lays the world's model `name` over the objects under `target`: a root node named as
    // the target is the target itself, any other root node its child of that name, deeper
    // nodes by path. Every mesh renderer under a root node's object loses its mesh first (the
    // model stands for all of it); a node's first
    // material takes the object's first renderer (keeping its colour for "paint" and "suit",
    // which the skins set), each further material a renderer of its own. False, changing
    // nothing, when the world has no such model or a node names no object.
    static bool apply(World& world, GameObject& target, std::string_view name);
};

}  // namespace skv
