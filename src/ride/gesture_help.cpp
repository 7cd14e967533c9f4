/*
 * Teaches the boost and slow-motion swipes with two help pages, each opened by a delayed call and
 * closed by the swipe it teaches. An opening page saves that it was seen and places the tutorial
 * hold on the clock; closing it releases the hold. The boost page comes first, and closing it
 * schedules the slow-motion page.
 */
#include "ride/gesture_help.hpp"

#include <cmath>

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "progress/saved_keys.hpp"
#include "ride/time_reasons.hpp"

namespace skv {

OpTable help_boost_slowdown::ops() const {
    static constexpr OpEntry table[] = {
        op<&help_boost_slowdown::boost_motion_help>(ops::boost_motion_help),
        op<&help_boost_slowdown::slow_motion_help>(ops::slow_motion_help),
        op<&help_boost_slowdown::start_tutorial_clock>(ops::start_tutorial_clock),
    };
    return table;
}

void help_boost_slowdown::show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->set_active(on);
}

bool help_boost_slowdown::in_play() const {
    const GameObject* p = play_cat.get();
    return p && p->active_in_hierarchy();
}

void help_boost_slowdown::show_charges() {
    // The page shows the charges as they are now: the periodic refresh counts game time,
    // which stands under the page.
    if (GameObject* bike = world().find_with_tag("Player"))
        bike->send_message(ops::counter_val_and_color);
}

// A control whose page was seen in an earlier run is shown at once; otherwise it stays hidden
// until its page opens.
void help_boost_slowdown::awake() {
    SavedStore& st = world().store();
    show(boost_pallet, keys::read_int(st, keys::play_help_boost_motion) != 0);
    show(slow_down_pallet, keys::read_int(st, keys::play_help_slow_motion) != 0);
    if (!wait_for_ride) start_tutorial_clock();
}

// Runs once, however often it is called. A new player gets the boost page after 15 s; flag then
// keeps the 25 s call from being made too, as the slow-motion page will follow the boost page. The
// 25 s call serves a player who has seen only the boost page.
void help_boost_slowdown::start_tutorial_clock() {
    if (clock_started_) return;
    clock_started_ = true;
    SavedStore& st = world().store();
    if (keys::read_int(st, keys::play_help_boost_motion) == 0) {
        invoke(ops::boost_motion_help, 15);
        flag = true;
    }
    if (keys::read_int(st, keys::play_help_slow_motion) == 0 && !flag)
        invoke(ops::slow_motion_help, 25);
}

void help_boost_slowdown::give_tutorial_gifts(SavedStore& store) {
    store.add_int(keys::Revive_chance, 2);
    store.add_int(keys::boost_motion, 3);
    store.add_int(keys::slow_motion, 3);
}

// Outside play it tries again every 2 s, so the page never opens over another screen.
void help_boost_slowdown::boost_motion_help() {
    if (!in_play()) {
        invoke(ops::boost_motion_help, 2);
        return;
    }
    World& w = world();
    SavedStore& st = w.store();
    // Saved in the same sync as the gifts below, so a restart does not bring the page and its
    // gifts back.
    st.set_int(keys::play_help_boost_motion, 1);
    show(help_cat_main, true);
    show(help_nested_cats[0], true);
    show(boost_pallet, true);
    give_tutorial_gifts(st);
    st.set_int(keys::no_more_boost, 1);
    st.set_int(keys::no_more_slowmotion, 1);
    st.sync_frame();  // a reward: it must survive a power loss
    // Must follow the gifts, or the page would show the old counts.
    show_charges();
    w.clock().scale().hold(time_hold::tutorial);
}

// Waits for play like the boost page, but adds no gifts.
void help_boost_slowdown::slow_motion_help() {
    if (!in_play()) {
        invoke(ops::slow_motion_help, 2);
        return;
    }
    World& w = world();
    w.store().set_int(keys::play_help_slow_motion, 1);
    show(help_cat_main, true);
    show(help_nested_cats[1], true);
    show(slow_down_pallet, true);
    show_charges();
    w.clock().scale().hold(time_hold::tutorial);
}

void help_boost_slowdown::update() {
    const InputState& in = world().input();
    if (in.touch_count() == 0) return;
    const Touch& t = in.touch();
    // The swipe is measured from where the finger first landed, not from the last frame.
    if (t.phase == TouchPhase::began) start_point = t.position;
    if (t.phase != TouchPhase::moved) return;
    end_point = t.position;
    current_swipe_dir = end_point - start_point;
    if (current_swipe_dir.length() <= float(swape_distt)) return;
    // Only a mostly vertical swipe counts: a move of (30, 80) passes if long enough, (80, 30) does
    // not.
    if (!(std::fabs(current_swipe_dir.y) > std::fabs(current_swipe_dir.x))) return;
    // Up closes the boost page and down the slow-motion page. The page must be visible, so
    // ordinary swipes during the ride release nothing and schedule nothing.
    if (end_point.y > start_point.y) {
        GameObject* page = help_nested_cats[0].get();
        if (page && page->active_in_hierarchy()) {
            show(help_cat_main, false);
            page->set_active(false);
            invoke(ops::slow_motion_help, 8);
            world().clock().scale().release(time_hold::tutorial);
        }
    } else {
        GameObject* page = help_nested_cats[1].get();
        if (page && page->active_in_hierarchy()) {
            show(help_cat_main, false);
            page->set_active(false);
            world().clock().scale().release(time_hold::tutorial);
        }
    }
}

}  // namespace skv
