/*
 * Swaps the meshes of objects already built in code for those of a model read from a file. A
 * model's name is looked up in the set on the world's ModelShelf, and each of its node paths is
 * resolved to an object at or below the target. Only when all paths have resolved are the old
 * meshes dropped and the model's primitives handed to the objects' renderers, with renderers added
 * where one is not enough.
 */
#include "art/model_set.hpp"

#include <algorithm>

#include "common/world.hpp"

namespace skv {

namespace {

void renderers_under(GameObject& o, std::vector<MeshRenderer*>& out) {
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) out.push_back(r);
    for (GameObject* ch : o.children()) renderers_under(*ch, out);
}

// With a target named "star", the path "star/star_trigger" is searched from the target as
// "star_trigger"; a path that opens with another name is searched whole.
GameObject* node_object(GameObject& target, const std::string& path) {
    std::string_view p = path;
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    if (first == target.name()) {
        if (slash == std::string_view::npos) return &target;
        return target.find(p.substr(slash + 1));
    }
    return target.find(p);
}

bool keeps_colour(const std::string& material) {
    return material == "paint" || material == "suit";
}

}  // namespace

const Model* ModelSet::find(std::string_view name) const {
    for (const ModelRef& m : models_)
        if (m->name == name) return m.get();
    return nullptr;
}

const std::vector<std::string>& ModelDressing::names() {
    static const std::vector<std::string> kNames = {
        "bike_1", "bike_2", "bike_3", "bike_4", "bike_5", "rider", "cruiser", "cruiser_rider",
        "ambulance", "cone",
        // The pickups, by the names of their templates' roots.
        "checkpoint", "star", "cash", "fuel", "shield", "health_pack", "boost", "slow_motion",
        "revive"};
    return kNames;
}

std::string ModelDressing::bike(int index) {
    // Out-of-range indexes are pulled in: 7 gives "bike_5" and -2 gives "bike_1".
    return "bike_" + std::to_string(std::clamp(index, 0, 4) + 1);
}

bool ModelDressing::apply(World& world, GameObject& target, std::string_view name) {
    const ModelSet* set = world.statics<ModelShelf>().models.get();
    const Model* model = set ? set->find(name) : nullptr;
    if (!model) return false;
    std::vector<GameObject*> objects;
    for (const ModelNode& n : model->nodes) {
        // Resolving in a pass of its own means a miss on the last node still leaves the target
        // untouched. objects[i] stays paired with nodes[i].
        GameObject* o = node_object(target, n.path);
        if (!o) return false;
        objects.push_back(o);
    }
    // The objects of the root nodes lose their old meshes, and everything under them.
    std::vector<GameObject*> roots;
    for (const ModelNode& n : model->nodes) {
        GameObject* root = node_object(target, n.path.substr(0, n.path.find('/')));
        if (root && std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    }
    std::vector<MeshRenderer*> old;
    for (GameObject* root : roots) renderers_under(*root, old);
    // The component stays and keeps its material, which is where a reused renderer's colour comes
    // from below.
    for (MeshRenderer* r : old) r->mesh = nullptr;
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        bool first = true;
        for (const ModelPrimitive& p : model->nodes[i].primitives) {
            MeshRenderer* r = first ? o.get_component<MeshRenderer>() : nullptr;
            const bool reused = r != nullptr;
            if (!r) r = &o.add_component<MeshRenderer>();
            first = false;
            r->mesh = p.mesh;
            // A renderer added here has no earlier colour to keep, so it takes the file's colour
            // even for "paint".
            if (!(reused && keeps_colour(p.material))) r->material.color = p.look.color;
            r->material.unlit = p.look.unlit;
            r->material.transparent = p.look.transparent;
        }
    }
    return true;
}

}  // namespace skv
