/*
 * Draws two hurdle sites at start, switches on their hurdle and cone objects and renames the
 * waypoints around them. When the player comes within kReach of the re-adjust point, the old pair
 * is cleared, a new pair is drawn and two other objects are messaged. The waypoints' own names are
 * saved before any marking, because clearing restores them from that copy.
 */
#include "track/hurdle_sites.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"

namespace skv {

OpTable hurdle_Enable_disable::ops() const {
    static constexpr OpEntry table[] = {
        op<&hurdle_Enable_disable::re_adjust>(ops::re_adjust),
        op<&hurdle_Enable_disable::abc>(ops::abc),
    };
    return table;
}

// Any key other than 1 to 4 and 6 gives h_5, which agrees with show() and clear() turning an
// out-of-range site into 5.
std::vector<Handle<GameObject>>& hurdle_Enable_disable::site(int k) {
    switch (k) {
        case 1:
            return h_1;
        case 2:
            return h_2;
        case 3:
            return h_3;
        case 4:
            return h_4;
        case 6:
            return h_6;
        default:
            return h_5;
    }
}

// Integer division turns the draw into a site: 12 to 17 give 2, 30 to 35 give 5, and only 36 gives
// 6. Starting at 12 therefore keeps site 1 out of the first draws, while starting at 6 lets it in.
int hurdle_Enable_disable::choose(int from) {
    return world().random().range_int(from, kDrawMax) / 6;
}

// The two draws are independent and may give the same site; showing it twice ends in the same
// state as showing it once.
void hurdle_Enable_disable::show(int k) {
    if (k < 1 || k > kSites) k = 5;
    if (GameObject* h = ambulance_hurdle[size_t(k - 1)].get()) h->set_active(true);
    if (GameObject* c = cones[size_t(k - 1)].get()) c->set_active(true);
    mark(k);
}

// Names depend on the order of the site's list. At site 3 or 6 the first 3 waypoints become hc_3
// and the rest hg_3; at the other sites the first 4 become hc_1 and the rest hg_1.
void hurdle_Enable_disable::mark(int k) {
    bool right = k == 3 || k == 6;
    const size_t leave = right ? 3 : 4;  // waypoints named for leaving the lane
    const char* hc = right ? "hc_3" : "hc_1";
    const char* hg = right ? "hg_3" : "hg_1";
    std::vector<Handle<GameObject>>& wps = site(k);
    for (size_t i = 0; i < wps.size(); ++i)
        if (GameObject* w = wps[i].get()) w->set_name(i < leave ? hc : hg);
}

// If hurdles were off at start, `ist` and `second` are still 0; the range check turns that into
// site 5, which just gets its own names back.
void hurdle_Enable_disable::clear(int k) {
    if (k < 1 || k > kSites) k = 5;
    if (GameObject* h = ambulance_hurdle[size_t(k - 1)].get()) h->set_active(false);
    if (GameObject* c = cones[size_t(k - 1)].get()) c->set_active(false);
    // The waypoints get back the names they had before any site was marked.
    const std::vector<std::string>& own = own_names_[size_t(k - 1)];
    std::vector<Handle<GameObject>>& wps = site(k);
    for (size_t i = 0; i < wps.size(); ++i)
        if (GameObject* o = wps[i].get()) o->set_name(i < own.size() ? own[i] : "Waypoint");
}

void hurdle_Enable_disable::report() {
    world()
        .event("hurdle_sites")
        .integer("first", ist)
        .integer("second", second)
        .integer("first_lane", blocked_lane(ist))
        .integer("second_lane", blocked_lane(second));
}

void hurdle_Enable_disable::on_start() {
    // Runs before the activate_hurdel test, so the names are on hand if the setting is turned on
    // later and re_adjust() clears a site.
    for (int k = 1; k <= kSites; ++k) {
        std::vector<std::string>& own = own_names_[size_t(k - 1)];
        own.clear();
        for (const Handle<GameObject>& w : site(k)) {
            const GameObject* o = w.get();
            own.push_back(o ? o->name() : "Waypoint");
        }
    }
    again_flag = true;
    if (!activate_hurdel) return;
    ist = choose(kFirstDrawMin);
    show(ist);
    second = choose(kFirstDrawMin);
    show(second);
    report();
}

void hurdle_Enable_disable::update() {
    const GameObject* p = player.get();
    const GameObject* point = readjust_using_this_obj.get();
    if (!p || !point || !again_flag) return;
    if (distance(p->position(), point->position()) >= kReach) return;
    // Stops the point from firing on every update while the player is near. abc() sets the flag
    // again after kRearm seconds, and a player still within reach then triggers another round.
    again_flag = false;
    invoke(ops::abc, kRearm);
    re_adjust();
}

void hurdle_Enable_disable::abc() {
    again_flag = true;
}

void hurdle_Enable_disable::re_adjust() {
    if (activate_hurdel) {
        // Both old sites are cleared before either new one is shown; otherwise clearing could hide
        // a site that was just drawn again.
        clear(ist);
        clear(second);
        ist = choose(kDrawMin);
        show(ist);
        second = choose(kDrawMin);
        show(second);
        report();
    }
    // These two messages go out even when the hurdles are switched off.
    if (GameObject* o = readjust_checkpoint_gen_time.get())
        o->send_message(ops::readjust_gen_timer);
    if (GameObject* o = re_adjust_fueling.get()) o->send_message(ops::generate);
}

}  // namespace skv
