/*
 * Sets the highlight values on the materials of a bike and its rider, finding each part by its
 * path under the given object.
 */
#include "scenes/paint_gloss.hpp"

#include <string_view>

#include "common/game_object.hpp"
#include "common/mesh_renderer.hpp"

namespace skv {

namespace {

// A missing object and an object without a renderer are both passed over, so a model may have a
// visor, goggles or neither.
void gloss(GameObject& root, std::string_view path, float specular, float shininess) {
    GameObject* o = root.find(path);
    MeshRenderer* r = o ? o->get_component<MeshRenderer>() : nullptr;
    if (!r) return;
    r->material.specular = specular;
    r->material.shininess = shininess;
}

}  // namespace

void gloss_paint(Material& m) {
    m.specular = 0.55f;
    m.shininess = 40;
}

void gloss_bike(GameObject& heavy) {
    if (GameObject* paint = heavy.find("bike_crb"))
        if (MeshRenderer* r = paint->get_component<MeshRenderer>()) gloss_paint(r->material);
    gloss(heavy, "biker-v3/helmet", 0.5f, 48);
    // Glass: a small sharp highlight.
    gloss(heavy, "biker-v3/visor", 0.9f, 96);
    gloss(heavy, "biker-v3/goggles", 0.9f, 96);
}

}  // namespace skv
