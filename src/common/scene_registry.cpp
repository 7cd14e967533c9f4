/*
 * Keeps scenes in a vector whose positions serve as their indices, and finds one by a linear scan
 * over the names.
 */
#include "common/scene_registry.hpp"

#include <cctype>

namespace skv {

namespace {
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

void SceneRegistry::add(std::string name, Builder build) {
    scenes_.push_back({std::move(name), std::move(build)});
}

int SceneRegistry::index_of(std::string_view name) const {
    // Scans from the front, so among duplicate names the one registered first wins.
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (same_name(scenes_[i].name, name)) return int(i);
    return -1;
}

}  // namespace skv
