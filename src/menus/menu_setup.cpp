/*
 * Prepares the menu scene: awake publishes this object as the world's shared instance, then
 * on_start resets the clock rate and volume and picks the opening screen by ist_time.
 */
#include "menus/menu_setup.hpp"

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "ride/time_reasons.hpp"

namespace skv {

// Returns a reference, so a caller can also change the flag for this world.
bool& menu_initializer::ist_time(World& world) {
    return world.statics<Statics>().ist_time;
}

menu_initializer* menu_initializer::_instance(World& world) {
    return world.statics<Statics>()._instance.get();
}

void menu_initializer::awake() {
    world().statics<Statics>()._instance = Handle<menu_initializer>(this);
    register_opener();
}

void menu_initializer::on_start() {
    World& w = world();
    w.clock().scale().set_rate(time_rate::racing);
    w.statics<AudioListenerState>().volume = 1;
    bool first = ist_time(w);
    if (first && start_bg) start_bg->set_active(true);
    if (!first && model_selection_bg) model_selection_bg->set_active(true);
    // Sent whichever screen opens; a stored 0 means music on.
    if (keys::read_int(w.store(), keys::Music) == 0 && start_bg)
        start_bg->send_message(ops::play_bg);
}

}  // namespace skv
