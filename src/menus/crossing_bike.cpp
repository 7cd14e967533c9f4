/*
 * Sends a bike across the menu again and again, with textures drawn at random for each ride. The
 * first update hides the object and schedules reset; each reset that runs through starts a ride
 * and schedules the next. not_to_invoke breaks this chain by cancelling the pending call.
 */
#include "menus/crossing_bike.hpp"

#include "common/animation.hpp"
#include "common/audio_source.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"

namespace skv {

namespace {

// Uses the object's own renderer, or failing that one found among its children.
void dress(const Handle<GameObject>& o, const std::vector<TextureRef>& textures, int index) {
    if (!o || index < 0 || size_t(index) >= textures.size()) return;
    auto* r = o->get_component<MeshRenderer>();
    if (!r) r = o->get_component_in_children<MeshRenderer>(true);
    if (r) r->material.main_texture = textures[size_t(index)];
}

}  // namespace

using menu_bike = set_texture_of_bike_and_deactive_when_anim_complete;

OpTable menu_bike::ops() const {
    static constexpr OpEntry table[] = {
        op<&menu_bike::reset>(ops::reset),
        op<&menu_bike::not_to_invoke>(ops::not_to_invoke),
    };
    return table;
}

void menu_bike::update() {
    if (initialize) return;
    initialize = true;
    game_object().set_active(false);
    // The delayed call fires although the object is now inactive.
    invoke(ops::reset, invoke_time);
}

void menu_bike::reset() {
    // Returning here schedules nothing, and initialize stays set, so the rides end until reset is
    // called again.
    if (!Start_bg || !Start_bg->active_in_hierarchy()) return;
    World& w = world();
    game_object().set_active(true);
    if (auto* a = get_component<AudioSource>()) {
        // A stored 0 means that sound is on.
        bool on = keys::read_int(w.store(), keys::Sound) == 0;
        a->set_enabled(on);
        if (on) a->play();
    }
    // Upper bounds exclusive: 5..9 or 0..4 for the bike, 0..9 for the rider.
    int bike_index = player_is_heavy ? w.random().range_int(5, 9) : w.random().range_int(0, 4);
    dress(bike, bike_texture, bike_index);
    dress(biker, biker_texture, w.random().range_int(0, 9));
    int e = w.random().range_int(0, 1);
    game_object().set_euler({0, e == 0 ? 12.0f : 8.0f, 0});
    if (auto* anim = get_component<Animation>()) {
        // Ends whatever clip the last ride left before the new one begins.
        anim->stop();
        anim->play(anim_names[size_t(e)]);
    }
    invoke(ops::reset, kRideSeconds);
}

void menu_bike::not_to_invoke() {
    cancel_invoke(ops::reset);
}

}  // namespace skv
