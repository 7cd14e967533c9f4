/*
 * Reads the saved bike number at awake and uses it to choose the bike and rider textures and,
 * outside the intro, the fuel use. Lane button operations are passed on to the swipe component on
 * the heavy object.
 */
#include "ride/bike_dresser.hpp"

#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_control.hpp"

namespace skv {

namespace {

// Prefers a renderer on the object itself and falls back to one among its children. A missing path
// or renderer leaves the textures as they were.
void dress(GameObject* root, std::string_view path, const TextureRef& tex) {
    GameObject* o = root ? root->find(path) : nullptr;
    if (!o) return;
    auto* r = o->get_component<MeshRenderer>();
    if (!r) r = o->get_component_in_children<MeshRenderer>(true);
    if (r) r->material.main_texture = tex;
}

}  // namespace

OpTable Handle_child_Behavior::ops() const {
    static constexpr OpEntry table[] = {
        op<&Handle_child_Behavior::swap_left>(ops::swap_left),
        op<&Handle_child_Behavior::swap_right>(ops::swap_right),
    };
    return table;
}

// Bikes 2 to 5 map to 1 to 4; any other number, including an unset 0, falls back to entry 0.
int Handle_child_Behavior::texture_index(int bike) {
    return bike >= 2 && bike <= 5 ? bike - 1 : 0;
}

void Handle_child_Behavior::awake() {
    player_is_heavy = true;
    GameObject* h = heavy.get();
    if (h) h->set_active(true);
    int n = keys::read_int(world().store(), keys::Player);
    size_t k = size_t(texture_index(n));
    dress(h, "heavy_parnt/heavy/bike_crb", bike_texture[k]);
    dress(h, "heavy_parnt/heavy/biker-v3", biker_texture[k]);
    // The textures are already set here, so the intro still shows the chosen bike. Entry 0 keeps
    // the rate set on the tank.
    if (at_intro || k == 0) return;
    // Bike 3 empties a full tank in about 67 s, bikes 2, 4 and 5 in about 74 s.
    if (auto* f = get_component<fueling>()) f->fuel_consuption = n == 3 ? 0.015f : 0.0135f;
}

void Handle_child_Behavior::swap_left() {
    if (!player_is_heavy) return;
    if (GameObject* h = heavy.get())
        if (auto* s = h->get_component<swipe>()) s->move_left_btn();
}

void Handle_child_Behavior::swap_right() {
    if (!player_is_heavy) return;
    if (GameObject* h = heavy.get())
        if (auto* s = h->get_component<swipe>()) s->move_right_btn();
}

}  // namespace skv
