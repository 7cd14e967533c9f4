/*
 * Shows one level at a time, locked or open, and leads from the chosen one into its scene. The
 * first update after initializer is cleared runs start, which returns to level 1. Steps move
 * level_num and the fade's sp_num together and are held apart by again, which a delayed call
 * raises. play swaps the screen for the loading panel and schedules both the scene load and the
 * interstitial.
 */
#include "menus/level_selection.hpp"

#include <algorithm>
#include <string>

#include "common/world.hpp"
#include "menus/menu_setup.hpp"
#include "menus/menu_sound.hpp"
#include "menus/preview_fade.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/ad_policy.hpp"

namespace skv {

namespace {

void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->set_active(on);
}

}  // namespace

// The handle is kept once found, but the object's active state is tested on each call, so
// switching the object off takes effect at once.
AdsManager* level_selection::ads() {
    if (!ads_)
        if (GameObject* o = world().find("AdsManager")) ads_ = o->get_component<AdsManager>();
    AdsManager* a = ads_.get();
    return a && a->game_object().active_in_hierarchy() ? a : nullptr;
}

OpTable level_selection::ops() const {
    static constexpr OpEntry table[] = {
        op<&level_selection::next_level>(ops::next_level),
        op<&level_selection::prev_level>(ops::prev_level),
        op<&level_selection::play>(ops::play),
        op<&level_selection::back>(ops::back),
        op<&level_selection::invert_again>(ops::invert_again),
        op<&level_selection::loadlevelss>(ops::loadlevelss),
        op<&level_selection::showADsss>(ops::showADsss),
        op<&level_selection::start>(ops::start),
        op<&level_selection::show_lock>(ops::show_lock),
        op<&level_selection::enable_disable_next_prev_level_btn>(
            ops::enable_disable_next_prev_level_btn),
    };
    return table;
}

void level_selection::awake() {
    ls = get_component<level_screen_fade_inout>();
}

bool level_selection::loading() const {
    GameObject* l = loading_cat.get();
    return l && l->active_self();
}

void level_selection::update() {
    if (!initializer) {
        start();
        return;  // the back press that opened this screen is not this screen's
    }
    if (world().input().back_pressed() && !loading()) back();
}

// Takes an index counted from 0, so level n is at n - 1. The two lists may differ in length; an
// index past the end of one is skipped there.
void level_selection::show_level(int index, bool on) {
    for (auto* list : {&lev_num, &objective})
        if (index >= 0 && size_t(index) < list->size()) set_active((*list)[size_t(index)], on);
}

void level_selection::start() {
    initializer = true;
    // Written before show_lock reads it below, so level 1 opens unlocked.
    world().store().set_int(keys::level_unlocked(1), 1);
    set_active(level_selection_cat, true);
    level_num = 1;
    set_active(lock_panel, false);
    enable_disable_next_prev_level_btn();
    // Runs to the longer of the two lists so that no entry beyond the shorter one stays visible.
    for (int i = 0; i < int(std::max(lev_num.size(), objective.size())); ++i) show_level(i, i == 0);
    if (level_screen_fade_inout* f = ls.get()) {
        f->sp_num = 0;
        f->show_ist_level_img();
    }
    show_lock();
    again = true;
}

void level_selection::enable_disable_next_prev_level_btn() {
    set_active(next_level_btn, level_num < total_level);
    set_active(prev_level_btn, level_num > 1);
}

// Ignored during the pause after a step and at the last level. From level 3 it hides index 2 and
// shows index 3.
void level_selection::next_level() {
    if (!again || level_num >= total_level) return;
    again = false;
    show_level(level_num - 1, false);
    show_level(level_num, true);
    if (level_screen_fade_inout* f = ls.get()) {
        f->set_enabled(true);
        // Keeps sp_num equal to level_num - 1, as start set it.
        f->sp_num += 1;
    }
    level_num += 1;
    MenuSound::play(game_object(), MenuSound::click);
    enable_disable_next_prev_level_btn();
    show_lock();
    invoke(ops::invert_again, kStepPause);
}

// The reverse of next_level: from level 3 it hides index 2 and shows index 1.
void level_selection::prev_level() {
    if (!again || level_num <= 1) return;
    again = false;
    show_level(level_num - 1, false);
    show_level(level_num - 2, true);
    if (level_screen_fade_inout* f = ls.get()) {
        f->set_enabled(true);
        f->sp_num -= 1;
    }
    level_num -= 1;
    MenuSound::play(game_object(), MenuSound::click);
    enable_disable_next_prev_level_btn();
    // Must follow the change of level_num, whose saved mark it reads.
    show_lock();
    invoke(ops::invert_again, kStepPause);
}

void level_selection::invert_again() {
    again = true;
}

// Shows exactly one of the two objects, the lock panel or the prompt to continue.
void level_selection::show_lock() {
    bool open = keys::read_level_unlocked(world().store(), level_num) != 0;
    set_active(lock_panel, !open);
    set_active(tap_to_continue, open);
}

// Starts the shown level if it is unlocked or test mode is on; otherwise it only records the
// refusal and plays the denied sound.
void level_selection::play() {
    if (loading()) return;  // one start per showing of the loading panel
    if (!in_test_mode && keys::read_level_unlocked(world().store(), level_num) != 1) {
        world().event("level_chosen").integer("level", level_num).flag("started", false);
        MenuSound::play(game_object(), MenuSound::denied);
        return;
    }
    if (AdsManager* a = ads()) a->hideBanner();
    menu_initializer::ist_time(world()) = false;
    set_active(level_selection_cat, false);
    set_active(loading_cat, true);
    world().event("level_chosen").integer("level", level_num).flag("started", true);
    MenuSound::play(game_object(), MenuSound::start);
    invoke(ops::loadlevelss, kLoadSeconds);
    // Fires at 4 seconds, halfway through the 8 before the scene loads, so the interstitial is
    // asked for while the loading panel is up.
    invoke(ops::showADsss, kAdSeconds);
}

void level_selection::loadlevelss() {
    world().load_scene("Level_" + std::to_string(level_num));
}

// onceAd belongs to the world, not to this component, so later levels started in the same world
// skip the request.
void level_selection::showADsss() {
    Statics& s = world().statics<Statics>();
    if (s.onceAd) return;
    if (AdsManager* a = ads()) a->ShowInterstitail();
    s.onceAd = true;
}

void level_selection::back() {
    game_object().set_active(false);
    set_active(level_selection_cat, false);
    set_active(prev_bg, true);
    if (level_screen_fade_inout* f = ls.get()) f->sp_num = 0;
    // Makes the next update run start again, so the screen reopens at level 1.
    initializer = false;
}

}  // namespace skv
