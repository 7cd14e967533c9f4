/*
 * Builds a World with a path, a HUD, a carrier that moves along the path and a bike with its
 * speed, lane, fuel and contact components, then feeds it pointer input frame by frame. The
 * constructor makes the path and the HUD objects first, because the components built later are
 * handed pointers to them. The two recorders offer their methods by name through ops(), and tests
 * read back what they logged. Input is handed to the World and followed by a step, so each gesture
 * also moves the ride forward.
 */
#include "ride_rig.hpp"

#include <cmath>

#include "common/ui_rect.hpp"
#include "ride/rig_parts.hpp"

namespace skv::test {

OpTable SoundLog::ops() const {
    // Static, so the entries still exist after the call returns.
    static constexpr OpEntry table[] = {
        op<&SoundLog::play_player_action_sound>("play_player_action_sound"),
        op<&SoundLog::play_game_play_commentry>("play_game_play_commentry"),
        op<&SoundLog::play_something_got_commentry>("play_something_got_commentry"),
        op<&SoundLog::play_engine_sound_normal>("play_engine_sound_normal"),
    };
    return table;
}

// `op` is the label stored in the log ("action", "commentary" or "pickup"), not the method's name:
// asking for "play_player_action_sound" gives 0. Engine switches are not in the log, as they only
// overwrite engine_normal.
int SoundLog::count(std::string_view op, int clip) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op && c.clip == clip;
    return n;
}

// Keeps arrival order and repeats: pickups 3, 5, 3 come back as {3, 5, 3}. An operation that was
// not logged gives an empty list.
std::vector<int> SoundLog::clips(std::string_view op) const {
    std::vector<int> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c.clip);
    return out;
}

OpTable PanelLog::ops() const {
    static constexpr OpEntry table[] = {
        op<&PanelLog::assign_color>("assign_color"),
        op<&PanelLog::lock_transparent>("lock_transparent"),
        op<&PanelLog::make_transparent>("make_transparent"),
    };
    return table;
}

namespace {

// Creates the object active and switches it off at once, so it starts the ride out of sight.
GameObject& hidden(World& w, const char* name, GameObject* parent = nullptr) {
    GameObject& o = w.create_object(name, parent);
    o.set_active(false);
    return o;
}

}  // namespace

RideRig::RideRig(const RigOptions& o) {
    // A copy, because the options are const and an empty list is filled in here: 101 points, 1000
    // apart, from z = 0 to z = 100000. The start position below relies on pts[0] existing.
    std::vector<Vec3> pts = o.points;
    if (pts.empty())
        for (int i = 0; i <= 100; ++i) pts.push_back({0, 0, 1000.0f * float(i)});
    path = &make_path(w, pts, o.names);

    // The HUD's elements the ride binds to, named as the race HUD names them.
    GameObject& hud = w.create_object("hud");
    // Without the tutorial these six pointers, and `help` further down, stay null.
    if (o.tutorial) {
        play_cat = &w.create_object("play_mode", &hud);
        hud_boost = &w.create_object("boost_pallet", play_cat);
        hud_slow = &w.create_object("slow_down_pallet", play_cat);
        help_main = &hidden(w, "help_cat_main", &hud);
        page_boost = &hidden(w, "boost_help", help_main);
        page_slow = &hidden(w, "slow_motion_help", help_main);
    }
    boost_pallet = &hidden(w, "boost_motion_pallet", &hud);
    slow_pallet = &hidden(w, "slow_motion_pallet", &hud);
    boost_bar = &w.create_object("boost_bar", boost_pallet).add_component<UiImage>();
    slow_bar = &w.create_object("slow_bar", slow_pallet).add_component<UiImage>();
    boost_icon = &w.create_object("boost_pallet_icon", &hud).add_component<UiImage>();
    slow_icon = &w.create_object("slow_down_pallet_icon", &hud).add_component<UiImage>();
    boost_count = &w.create_object("boost_pallet_counter", &hud).add_component<UiText>();
    slow_count = &w.create_object("slow_down_pallet_counter", &hud).add_component<UiText>();
    boost_hand = &hidden(w, "boost_hand", &hud);
    slow_hand = &hidden(w, "slow_motion_hand", &hud);
    boost_anim = &hidden(w, "boost_animated_obj", &hud);
    slow_anim = &hidden(w, "slow_motion_animated_obj", &hud);
    panel = &w.create_object("speed_up_down_panel", &hud);
    tint = &panel->add_component<PanelLog>();

    // The rig, in the order the race scene builds it. The test path ends, so the carrier
    // stops at its last waypoint instead of looping.
    rig_parts::CarrierRun run;
    run.speed = o.speed;
    rig_parts::Start start{pts[0], 0};
    // The carrier starts out facing the second waypoint. With x before z, a step along +z gives 0
    // degrees and a step along +x gives 90. A single point has no direction, so the heading stays
    // 0.
    if (pts.size() > 1) {
        Vec3 d = pts[1] - pts[0];
        start.heading = std::atan2(d.x, d.z) * 180 / kPi;
    }
    mover = &rig_parts::carrier(w, *path, run, &start);
    mover->looptype = hoMove::LoopType::none;
    carrier = &mover->game_object();
    rig_parts::Bike b = rig_parts::bike(w, *carrier);
    bike = b.bike;
    body = b.heavy_parnt;
    heavy = b.heavy;
    cam = rig_parts::camera(w, *bike).cam_follow;
    psb = &rig_parts::speed_and_lean(*bike, *carrier, *body);

    if (o.tutorial) {
        rig_parts::GestureHelpTargets t;
        t.play_cat = play_cat;
        t.help_cat_main = help_main;
        t.boost_page = page_boost;
        t.slow_page = page_slow;
        t.boost_pallet = hud_boost;
        t.slow_down_pallet = hud_slow;
        help = &rig_parts::gesture_help(hud, t);
    }
    sound_obj = &rig_parts::sound_object(w);
    sounds = &sound_obj->add_component<SoundLog>();
    // Without a trailing parent the carrier itself plays this part, so bike_parent is not null
    // either way and the tank has an object to sit on.
    bike_parent = o.trailing_parent ? &rig_parts::trailing_parent(w, *carrier, *bike) : carrier;
    fuel = &bike_parent->add_component<fueling>();

    nitro = &hidden(w, "nitro", body);
    // Filled this late because the targets include the nitro object, the tint panel and the sound
    // object, which must exist first.
    rig_parts::LaneControlTargets t;
    t.rotation_obj = body;
    t.nitro = nitro;
    t.speed_up_down_panel = panel;
    t.sound_obj = sound_obj;
    t.boost_motion_pallet = boost_pallet;
    t.slow_motion_pallet = slow_pallet;
    t.boost_motion_bar = boost_bar;
    t.slow_motion_bar = slow_bar;
    t.boost_motion_image = boost_icon;
    t.slow_motion_image = slow_icon;
    t.boost_motion_counter = boost_count;
    t.slow_motion_counter = slow_count;
    t.boost_hand = boost_hand;
    t.slow_motion_hand = slow_hand;
    t.boost_animated_obj = boost_anim;
    t.slow_motion_animated_obj = slow_anim;
    sw = &rig_parts::lane_control(*bike, t);
    col = &bike->add_component<ContactFlags>();
    box = &bike->add_component<BoxCollider>();
}

void RideRig::press(Vec2 p) {
    w.input().pointer_down(p);
    w.step(kFrame);
}

void RideRig::drag(Vec2 p) {
    w.input().pointer_move(p);
    w.step(kFrame);
}

void RideRig::lift() {
    w.input().pointer_up();
    w.step(kFrame);
    w.step(kFrame);
}

// Takes four frames: one for the press, one for a single jump to the end point and two for the
// lift.
void RideRig::gesture(Vec2 from, Vec2 to) {
    press(from);
    drag(to);
    lift();
}

}  // namespace skv::test
