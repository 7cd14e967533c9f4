#pragma once
// Reads a glTF 2.0 model (.gltf with its buffers) into the meshes and materials of a Model.
//
// Each node with a mesh gives a ModelNode named by its path of node names; each triangle
// primitive a mesh of positions, normals and texture coordinates (0, 0 where the file has
// none) with its material's name, base colour, KHR_materials_unlit and alphaMode BLEND.
// Node transforms are the file's business: the game keeps its objects' own.
//
// A file that cannot be used is refused with one message naming its path, the place in it
// and what was expected:
//   content/models/bike_1.gltf: mesh 'bike_crb' primitive 2: index 9001 is past the 120
//   vertices of its POSITION
// The reader never throws.

#include <memory>
#include <string>
#include <vector>

#include "art/model_set.hpp"

namespace skv {

struct ModelLoad {
    ModelRef model;
    std::string error;  // set on failure
    bool ok() const { return error.empty(); }
};

class ModelFile {
  public:
    static constexpr size_t kMaxVertices = 1u << 20;

    static ModelLoad load(const std::string& path);

    // Reads content_dir/models/NAME.gltf for every name of ModelDressing::names(); a file
    // that is missing or refused is left out with a warning naming it (its objects keep
    // their built look).
    static std::shared_ptr<const ModelSet> load_all(const std::string& content_dir,
                                                    std::vector<std::string>& warnings);
};

}  // namespace skv
