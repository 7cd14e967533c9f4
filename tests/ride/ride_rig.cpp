/*
 * Builds the player's rig for the ride tests, along with the log components that take the place of
 * sounds and tint. The constructor creates the path and mover first, then the bike, the HUD and
 * finally the speed and lane controls, and wires them together by pointer and tag. It steps no
 * frame, so a test can still change saved values or fields before the first one. The gesture
 * helpers feed one pointer event at a time into the world and step it, so each event is seen in a
 * frame of its own.
 */
#include "ride_rig.hpp"

#include "common/ui_rect.hpp"

namespace skv::test {

// Maps operation names to the recorder's methods, so that calls made by name land in the log. The
// table is static because it has to outlive the call that returns it.
OpTable SoundLog::ops() const {
    static constexpr OpEntry table[] = {
        op<&SoundLog::play_player_action_sound>("play_player_action_sound"),
        op<&SoundLog::play_game_play_commentry>("play_game_play_commentry"),
        op<&SoundLog::play_something_got_commentry>("play_something_got_commentry"),
        op<&SoundLog::play_engine_sound_normal>("play_engine_sound_normal"),
    };
    return table;
}

// Matches the short labels stored by the recorder, "action", "commentary" and "pickup", not the
// operation names in the table above. An operation name here would give 0.
int SoundLog::count(std::string_view op, int clip) const {
    int n = 0;
    // Each comparison adds 0 or 1.
    for (const Call& c : calls) n += c.op == op && c.clip == clip;
    return n;
}

// Keeps the order of the requests and any repeats, so a test can check a whole sequence.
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

// Creates an object that starts switched off, so a test can tell when the code under test shows
// it.
GameObject& hidden(World& w, const char* name, GameObject* parent = nullptr) {
    GameObject& o = w.create_object(name, parent);
    o.set_active(false);
    return o;
}

}  // namespace

RideRig::RideRig(const RigOptions& o) {
    std::vector<Vec3> pts = o.points;
    // The default track has 101 points, 1000 units apart, ending at z = 100000. Filling it in here
    // also means that pts[0] below exists.
    if (pts.empty())
        for (int i = 0; i <= 100; ++i) pts.push_back({0, 0, 1000.0f * float(i)});
    path = &make_path(w, pts, o.names);
    mover = &make_mover(w, *path, o.speed, false);
    carrier = &mover->game_object();
    mover->orientToPath = true;
    // The mover runs the path once and doesn't start over, unlike the closed track of the loop
    // test.
    mover->looptype = hoMove::LoopType::none;
    // With a trailing parent the bike hangs under an object of its own, placed at the start of the
    // path. Otherwise the carrier itself is the parent, and bike_parent and carrier are the same
    // object.
    if (o.trailing_parent) {
        bike_parent = &w.create_object("bike_parent");
        bike_parent->set_position(pts[0]);
    } else {
        bike_parent = carrier;
    }
    // Fuel sits on the bike's parent, so it is on the carrier only when there is no trailing
    // parent.
    fuel = &bike_parent->add_component<fueling>();

    bike = &w.create_object("bike", bike_parent);
    bike->set_tag("Player");
    body = &w.create_object("body", bike);
    cam = &w.create_object("cam_follow", bike);
    cam->set_tag("Cam_follow");
    cam->set_local_position({0, 0, 2.5f});

    sound_obj = &w.create_object("sounds");
    sound_obj->set_tag("Sound");
    sounds = &sound_obj->add_component<SoundLog>();
    panel = &w.create_object("speed_up_down_panel");
    tint = &panel->add_component<PanelLog>();

    GameObject& hud = w.create_object("hud");
    // Without the option the tutorial pointers stay null, so tests must ask for it before using
    // help or its pages.
    if (o.tutorial) {
        play_cat = &w.create_object("play_cat", &hud);
        hud_boost = &w.create_object("boost_pallet", play_cat);
        hud_slow = &w.create_object("slow_down_pallet", play_cat);
        help_main = &hidden(w, "help_cat_main", &hud);
        page_boost = &hidden(w, "boost_page", help_main);
        page_slow = &hidden(w, "slow_page", help_main);
        help = &hud.add_component<help_boost_slowdown>();
        help->play_cat = play_cat;
        help->help_cat_main = help_main;
        // The order matters to tests that look at pages: boost is index 0 and slow motion index 1.
        help->help_nested_cats = {Handle<GameObject>(page_boost), Handle<GameObject>(page_slow)};
        help->boost_pallet = hud_boost;
        help->slow_down_pallet = hud_slow;
        help->swape_distt = 50;
    }
    nitro = &hidden(w, "nitro", bike);
    boost_pallet = &hidden(w, "boost_motion_pallet", &hud);
    slow_pallet = &hidden(w, "slow_motion_pallet", &hud);
    // The bars hang under hidden pallets, so they are out of sight until their pallet is switched
    // on.
    boost_bar = &w.create_object("bar", boost_pallet).add_component<UiImage>();
    slow_bar = &w.create_object("bar", slow_pallet).add_component<UiImage>();
    boost_icon = &w.create_object("boost_icon", &hud).add_component<UiImage>();
    slow_icon = &w.create_object("slow_icon", &hud).add_component<UiImage>();
    boost_count = &w.create_object("boost_count", &hud).add_component<UiText>();
    slow_count = &w.create_object("slow_count", &hud).add_component<UiText>();
    boost_hand = &hidden(w, "boost_hand", &hud);
    slow_hand = &hidden(w, "slow_motion_hand", &hud);
    boost_anim = &hidden(w, "boost_animated_obj", &hud);
    slow_anim = &hidden(w, "slow_motion_animated_obj", &hud);

    psb = &bike->add_component<player_speed_and_bend>();
    psb->player_homove_parent = carrier;
    psb->rotation_obj = body;
    sw = &bike->add_component<swipe>();
    sw->rotation_obj = body;
    // Gestures must be longer than 50 px to count. The swipe helpers default to 200, well over it.
    sw->swape_distt = 50;
    sw->nitro = nitro;
    sw->speed_up_down_panel = panel;
    sw->sound_obj = sound_obj;
    sw->boost_motion_pallet = boost_pallet;
    sw->slow_motion_pallet = slow_pallet;
    sw->boost_motion_bar = boost_bar;
    sw->slow_motion_bar = slow_bar;
    sw->boost_motion_image = boost_icon;
    sw->slow_motion_image = slow_icon;
    sw->boost_motion_counter = boost_count;
    sw->slow_motion_counter = slow_count;
    sw->boost_hand = boost_hand;
    sw->slow_motion_hand = slow_hand;
    sw->boost_animated_obj = boost_anim;
    sw->slow_motion_animated_obj = slow_anim;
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

// The first step delivers the release and the second runs with no touch at all, so the next press
// starts a fresh gesture.
void RideRig::lift() {
    w.input().pointer_up();
    w.step(kFrame);
    w.step(kFrame);
}

// Takes four frames in all: one for the press, one for the move and two for the release. A slide
// started by the move is therefore still running when this returns.
void RideRig::gesture(Vec2 from, Vec2 to) {
    press(from);
    drag(to);
    lift();
}

}  // namespace skv::test
