/*
 * Gives a traffic rider random bike and biker skins, switches its steering on and puts it in the
 * lane of its group. This happens at start and again 5 seconds after each invoked_func(), on the
 * same body object.
 */
#include "track/traffic_dresser.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "track/traffic_lean.hpp"

namespace skv {

OpTable Select_bike::ops() const {
    static constexpr OpEntry table[] = {
        op<&Select_bike::dress>(ops::dress),
        op<&Select_bike::invoked_func>(ops::invoked_func),
    };
    return table;
}

void Select_bike::on_start() {
    dress();
}

void Select_bike::invoked_func() {
    invoke(ops::dress, 5);
}

namespace {
// Gives a mesh the material, then its own copy the skin (kept when the list is too short).
void skin(GameObject* mesh, const Material& mat, const std::vector<TextureRef>& skins, int i) {
    if (!mesh) return;
    MeshRenderer* r = mesh->get_component<MeshRenderer>();
    if (!r) return;
    // The material goes first, since assigning it afterwards would overwrite the chosen skin.
    r->material = mat;
    if (size_t(i) < skins.size() && skins[size_t(i)]) r->material.main_texture = skins[size_t(i)];
}
}  // namespace

void Select_bike::dress() {
    const GameObject* group = game_object().parent();
    // 48 is the character code of '0', so a group name ending in "2" gives 2. Without a parent or
    // a name the result is 0, which the position below treats like lane 3, as it does any number
    // but 1 and 2.
    track_num = group && !group->name().empty() ? group->name().back() - 48 : 0;
    GameObject* body = heavy.get();
    if (!body) return;
    body->set_active(false);
    body->set_active(true);
    Random& rnd = world().random();
    // Draws only entries 5 to 9 of `bike`, so a list of five or fewer leaves the texture of
    // bike_mat in place.
    last_bike_ = rnd.range_int(5, 9);
    skin(body->find("heavy/bike_crb"), bike_mat, bike, last_bike_);
    last_biker_ = rnd.range_int(0, 9);
    if (TrafficLean* steer = body->get_component<TrafficLean>()) steer->set_enabled(true);
    skin(body->find("heavy/biker-v3"), biker_mat, biker, last_biker_);
    const float x = track_num == 1 ? -14.5f : track_num == 2 ? 0.0f : 14.5f;
    body->set_local_position({x, -0.15f, 0});
}

}  // namespace skv
