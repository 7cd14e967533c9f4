/*
 * Answers questions about a running game and passes lane presses on to it. The state lives in the
 * world, not in the host: builders enlist each bike dresser, and bike() picks the one in play
 * whenever a question needs it. The remaining calls prepare a run by setting the world's intro
 * flag or writing to the save store, so they belong before the run starts.
 */
#include "scenes/game_host.hpp"

#include "progress/operation_names.hpp"

#include "common/handle.hpp"
#include "common/ui_button.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "menus/bike_selection.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "race_flow/race_controller.hpp"
#include "ride/bike_dresser.hpp"
#include "ride/gesture_help.hpp"
#include "scenes/house_ad_view.hpp"

namespace skv {

namespace {

// The bike dressers of the scenes loaded, in the order they were made.
struct HostParts {
    std::vector<Handle<Handle_child_Behavior>> dressers;
};

}  // namespace

void GameHost::enlist(World& world, Handle_child_Behavior& dresser) {
    world.statics<HostParts>().dressers.emplace_back(&dresser);
}

Handle_child_Behavior* GameHost::bike() const {
    std::vector<Handle<Handle_child_Behavior>>& list = world_->statics<HostParts>().dressers;
    // Empties out handles of destroyed dressers first, because the loop below dereferences each
    // one.
    std::erase_if(list, [](const Handle<Handle_child_Behavior>& h) { return !h; });
    for (const Handle<Handle_child_Behavior>& h : list)
        if (h->is_active_and_enabled()) return h.get();
    return nullptr;
}

bool GameHost::race_on() const {
    return bike() != nullptr;
}

const char* GameHost::press_lane(Lane lane) {
    Handle_child_Behavior* dresser = bike();
    if (!dresser) return nullptr;
    const char* op = (lane == Lane::left ? ops::swap_left : ops::swap_right).data();
    // Sent as a message to the dresser's object, so its components handle the lane change.
    dresser->game_object().send_message(op);
    return op;
}

bool GameHost::revive_offer_open() const {
    const handle_canvas_while_playing* race = handle_canvas_while_playing::instance(*world_);
    return race && race->revive_offer_open();
}

// A time scale of 0 counts only while a race is on.
bool GameHost::popup_open() const {
    return race_on() && (world_->clock().time_scale() == 0 || revive_offer_open());
}

bool GameHost::takes_press(const UiButton* b) {
    return b && b->interactable && b->is_active_and_enabled() &&
           b->game_object().active_in_hierarchy() && b->game_object().get_of_kind<UiRect>() &&
           !b->game_object().get_component_in_parent<HouseAdView>();
}

std::vector<UiButton*> GameHost::buttons() const {
    std::vector<UiButton*> out;
    for (UiButton* b : world_->all_of<UiButton>())
        if (takes_press(b)) out.push_back(b);
    return out;
}

void GameHost::skip_intro() {
    handle_intro_and_play::ist_time(*world_) = false;
}

void GameHost::pass_tutorial_pages(SavedStore& store) {
    store.set_int(keys::play_help_boost_motion, 1);
    store.set_int(keys::play_help_slow_motion, 1);
    help_boost_slowdown::give_tutorial_gifts(store);
}

void GameHost::choose_bike(SavedStore& store, int bike) {
    store.set_int(keys::Player, bike);
    // The menu counts bikes from 0, so bike 3 looks up entry 2. Health is written with the choice
    // so that no value of the previous bike remains.
    store.set_int(keys::Health, model_selection::full_health(bike - 1));
}

}  // namespace skv
