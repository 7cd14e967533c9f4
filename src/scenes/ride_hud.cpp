/*
 * Builds the in-race canvas from code and binds the ride's components to it. build_canvas creates
 * the elements and collects pointers to them in a Hud, which build_ride_hud then hands out to the
 * fuel, swipe, speed, lap and tutorial components. The rig itself is not built here: the carrier
 * and the bike must already exist, while the camera follower, lap line, lean node and model parent
 * may be missing. Positions and sizes are in units of a 1280 by 720 reference screen, with y
 * pointing up.
 */
#include "scenes/ride_hud.hpp"

#include <string>

#include "common/box_collider.hpp"
#include "common/canvas.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "ride/Handle_child_Behavior.hpp"
#include "ride/follow_homove_obj.hpp"
#include "ride/fuel_generation.hpp"
#include "ride/fueling.hpp"
#include "ride/global_variable_during_play_mode.hpp"
#include "ride/help_boost_slowdown.hpp"
#include "ride/lap_complete.hpp"
#include "ride/move_camfollow_at_turn.hpp"
#include "ride/speed_text.hpp"
#include "ride/swipe.hpp"
#include "scenes/level_settings.hpp"
#include "scenes/low_poly_models.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/track_layout.hpp"

namespace skv {

namespace {

// Minimum swipe length in screen pixels; key and pad swipes are longer.
constexpr float kSwipeLength = 60;

constexpr Color kPanel{0.05f, 0.07f, 0.10f, 0.55f};
constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kCaption{0.80f, 0.84f, 0.90f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kFuel{1.0f, 0.72f, 0.10f, 1};
constexpr Color kBoostBar{0.227f, 0.964f, 0.262f, 1};
constexpr Color kSlowBar{0.35f, 0.55f, 1.0f, 1};

// Anchors of a UI rectangle: where it hangs in its parent and by which point.
struct Place {
    // Anchors and pivot are fractions, with (0, 0) the lower left corner and (1, 1) the upper
    // right. The defaults put a 100 by 100 box in the middle of the parent.
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
};

// Uses one point as both anchors and as the pivot, so an element is pinned by the corner or edge
// it hangs from. With anchor (1, 1) and position (-20, -20), its upper right corner lies 20 units
// in from the parent's right and top edges.
Place at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, anchor, position, size};
}
// The anchors span the whole parent and the size of zero adds nothing to that span, so the element
// covers the parent exactly and follows its size.
Place stretch() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
}

// The base of the other element helpers: an object with just a rectangle and nothing to draw.
// Callers that need a background add an image to it.
GameObject& node(World& w, GameObject& parent, std::string name, const Place& p) {
    GameObject& o = w.create_object(std::move(name), &parent);
    UiRect& r = o.add_component<UiRect>();
    r.anchor_min = p.anchor_min;
    r.anchor_max = p.anchor_max;
    r.pivot = p.pivot;
    r.anchored_position = p.position;
    r.size = p.size;
    return o;
}

// Returns the component rather than the object, as callers go on to set its fill or keep it for
// the Hud; game_object() leads back to the object.
UiImage& image(World& w, GameObject& parent, std::string name, const Place& p, Color c) {
    UiImage& img = node(w, parent, std::move(name), p).add_component<UiImage>();
    img.color = c;
    return img;
}

UiText& text(World& w, GameObject& parent, std::string name, const Place& p, std::string s,
             float size, Color c = kWhite, bool bold = false,
             UiText::Align align = UiText::Align::center) {
    UiText& t = node(w, parent, std::move(name), p).add_component<UiText>();
    t.text = std::move(s);
    t.font_size = size;
    t.color = c;
    t.bold = bold;
    t.align = align;
    return t;
}

// Passes its argument through, so that a creating call can be wrapped in place. Children may still
// be added afterwards, and stay unseen until this object is switched on.
GameObject& hidden(GameObject& o) {
    o.set_active(false);
    return o;
}

// ---- The bike ----

// Five looks, one per bike: the bike's paint and the rider's suit.
void bike_looks(Handle_child_Behavior& h) {
    // Both lists are replaced whole and read by the same position, so they must keep equal length
    // and order: the third entry pairs the green bike with the suit of white and green.
    h.bike_texture = {
        make_solid_texture({0.80f, 0.10f, 0.12f, 1}),
        make_checker_texture({0.98f, 0.80f, 0.08f, 1}, {0.10f, 0.10f, 0.10f, 1}, 4),
        make_solid_texture({0.10f, 0.62f, 0.28f, 1}),
        make_checker_texture({0.15f, 0.35f, 0.90f, 1}, {0.92f, 0.94f, 0.98f, 1}, 6),
        make_checker_texture({0.45f, 0.12f, 0.62f, 1}, {0.88f, 0.70f, 0.20f, 1}, 2),
    };
    h.biker_texture = {
        make_solid_texture({0.12f, 0.22f, 0.55f, 1}),
        make_solid_texture({0.12f, 0.12f, 0.14f, 1}),
        make_checker_texture({0.95f, 0.95f, 0.95f, 1}, {0.10f, 0.45f, 0.20f, 1}, 8),
        make_solid_texture({0.95f, 0.45f, 0.08f, 1}),
        make_checker_texture({0.20f, 0.20f, 0.22f, 1}, {0.85f, 0.66f, 0.18f, 1}, 4),
    };
}

// The textures decide the colours of the bike's and the rider's main meshes.
void whiten(GameObject* heavy_parnt, std::string_view path) {
    // Each step of the lookup may come up empty, and then nothing is changed. The white colour is
    // there so that the mesh's own paint does not tint the texture.
    GameObject* o = heavy_parnt ? heavy_parnt->find(path) : nullptr;
    if (auto* r = o ? o->get_component<MeshRenderer>() : nullptr) r->material.color = kWhite;
}

// The nitro flame behind the rear wheel, leaning with the bike.
GameObject& nitro_flame(World& w, GameObject& body) {
    GameObject& n = w.create_object("nitro", &body);
    n.set_local_position({0.75f, 1.7f, -3.6f});
    // Two nested cylinders turned to lie along z: an outer flame 2.4 long and 0.8 thick around a
    // brighter core of 1.6 by 0.4.
    GameObject& outer = LowPolyModels::add_mesh(w, &n, "flame", LowPolyModels::unit_cylinder(),
                                                {1.0f, 0.45f, 0.05f, 0.85f}, {0, 0, -0.9f},
                                                {90, 0, 0}, {0.8f, 2.4f, 0.8f});
    GameObject& inner = LowPolyModels::add_mesh(w, &n, "core", LowPolyModels::unit_cylinder(),
                                                {1.0f, 0.92f, 0.45f, 1}, {0, 0, -0.6f}, {90, 0, 0},
                                                {0.4f, 1.6f, 0.4f});
    for (GameObject* o : {&outer, &inner}) {
        MeshRenderer* r = o->get_component<MeshRenderer>();
        // Unlit and without a shadow, so that the flame looks like a source of light and not like
        // a solid part of the bike.
        r->material.unlit = true;
        r->cast_shadow = false;
    }
    outer.get_component<MeshRenderer>()->material.transparent = true;
    n.set_active(false);
    return n;
}

// The bike's parent trails the carrier, so that the bike and the camera follow the path
// smoothly; the bike stays its first child, its lane the local sideways offset.
GameObject& trailing_parent(World& w, RaceRig& rig) {
    GameObject& p = w.create_object("bike_parent");
    // Starts at the carrier's pose, so the follower has no distance to catch up and the bike keeps
    // its place as it moves over.
    p.set_position(rig.carrier->position());
    p.set_euler(rig.carrier->euler());
    rig.bike->set_parent(&p, false);
    p.add_component<follow_homove_obj>().player_homove_parent = rig.carrier;
    // From here on the rig names this object as the bike's parent, no longer the one the bike hung
    // under before.
    rig.bike_parent = &p;
    return p;
}

// ---- The lap line and the fuel pickups ----

GameObject& finish_banner(World& w, GameObject& line) {
    // Centred over the line, the banner reaches 2.75 beyond the road on either side.
    float span = RaceSceneBuilder::kRoadWidth + 5.5f;
    GameObject& b = LowPolyModels::add_mesh(w, &line, "finish_lane", LowPolyModels::unit_box(),
                                            kWhite, {0, 15.5f, 0}, {}, {span, 3, 0.7f});
    b.get_component<MeshRenderer>()->material.main_texture =
        make_checker_texture({0.05f, 0.05f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, 8);
    return b;
}

// Position and heading are applied to the root, and the three meshes are placed relative to it, so
// moving or turning the can takes a change to the root alone.
GameObject& fuel_can(World& w, GameObject& parent, std::string name, Vec3 position, float heading) {
    GameObject& can = w.create_object(std::move(name), &parent);
    can.set_tag("Fuel");
    can.set_position(position);
    can.set_euler({0, heading, 0});
    LowPolyModels::add_mesh(w, &can, "can", LowPolyModels::unit_box(), {0.85f, 0.12f, 0.10f, 1},
                            {0, 2.6f, 0}, {}, {3.2f, 4.2f, 1.8f});
    LowPolyModels::add_mesh(w, &can, "handle", LowPolyModels::unit_box(), {0.2f, 0.2f, 0.2f, 1},
                            {0, 5.0f, 0}, {}, {1.8f, 0.5f, 0.5f});
    LowPolyModels::add_mesh(w, &can, "spout", LowPolyModels::unit_cylinder(),
                            {0.95f, 0.85f, 0.2f, 1}, {1.1f, 5.0f, 0}, {0, 0, -30},
                            {0.5f, 0.9f, 0.5f});
    // The pickup area is a single box, 4 wide against the body's 3.2, so a slightly wide pass
    // still touches it. As a trigger it reports the contact without stopping the bike.
    BoxCollider& box = can.add_component<BoxCollider>();
    box.is_trigger = true;
    box.center = {0, 2.6f, 0};
    box.size = {4, 5, 3};
    return can;
}

// The two cans share a pose on the track and differ only in their lane: the centre minus the lane
// offset for the first, plus it for the second.
fuel_generation& fuel_pickups(World& w, const LevelSettings& level) {
    GameObject& root = w.create_object("re_adjust_fueling");
    fuel_generation& gen = root.add_component<fuel_generation>();
    TrackLayout layout(level.segments);
    TrackLayout::Pose pose = layout.pose_at(layout.length() * 0.45f);
    Vec3 right = TrackLayout::right(pose.heading);
    GameObject& a = fuel_can(w, root, "fuel_1",
                             pose.position - right * RaceSceneBuilder::kLaneOffset, pose.heading);
    GameObject& b = fuel_can(w, root, "fuel_2",
                             pose.position + right * RaceSceneBuilder::kLaneOffset, pose.heading);
    // Both are handed over below, but only the first can be met at the start of the ride.
    b.set_active(false);
    gen.fuel_1 = &a;
    gen.fuel_2 = &b;
    return gen;
}

// ---- The HUD ----

struct Hud {
    // Filled completely by build_canvas and needed only while build_ride_hud runs. These are plain
    // pointers to objects and components that belong to the world, so they must stay valid while
    // further elements are created.
    GameObject* canvas = nullptr;
    GameObject* tint = nullptr;
    GameObject* play_mode = nullptr;
    UiImage* fuel_gauge = nullptr;
    GameObject* lap_number = nullptr;
    UiText* speed = nullptr;
    GameObject* boost_pallet = nullptr;
    GameObject* slow_down_pallet = nullptr;
    UiImage* boost_icon = nullptr;
    UiImage* slow_icon = nullptr;
    UiText* boost_count = nullptr;
    UiText* slow_count = nullptr;
    GameObject* boost_hand = nullptr;
    GameObject* slow_hand = nullptr;
    GameObject* boost_got = nullptr;
    GameObject* slow_got = nullptr;
    GameObject* boost_timer = nullptr;
    GameObject* slow_timer = nullptr;
    UiImage* boost_bar = nullptr;
    UiImage* slow_bar = nullptr;
    GameObject* help_main = nullptr;
    GameObject* help_boost = nullptr;
    GameObject* help_slow = nullptr;
};

// Pinned to the upper left corner of the play group.
void fuel_panel(World& w, GameObject& play, Hud& h) {
    GameObject& p = node(w, play, "fuel_panel", at({0, 1}, {20, -20}, {270, 56}));
    p.add_component<UiImage>().color = kPanel;
    text(w, p, "fuel_caption", at({0, 0.5f}, {14, 0}, {70, 40}), "FUEL", 22, kCaption, true,
         UiText::Align::left);
    image(w, p, "fuel_track", at({0, 0.5f}, {86, 0}, {168, 20}), kTrack);
    // Lies exactly over the track and is created after it, so that the dark track shows wherever
    // the gauge is not filled.
    h.fuel_gauge = &image(w, p, "fuel_gauge", at({0, 0.5f}, {86, 0}, {168, 20}), kFuel);
    h.fuel_gauge->fill = UiImage::Fill::horizontal;
}

// Pinned to the upper right corner. The current lap and the total are separate texts, so that the
// lap can change without the total being written again.
void lap_panel(World& w, GameObject& play, const LevelSettings& level, Hud& h) {
    GameObject& p = node(w, play, "lap_panel", at({1, 1}, {-20, -20}, {180, 56}));
    p.add_component<UiImage>().color = kPanel;
    text(w, p, "lap_caption", at({0, 0.5f}, {14, 0}, {60, 40}), "LAP", 22, kCaption, true,
         UiText::Align::left);
    // Aligned right and ending at 72 + 44 = 116, while the total starts at 120 and is aligned
    // left. The two read as one, such as "1/3" for a level of three laps.
    UiText& n = text(w, p, "lap_text", at({0, 0.5f}, {72, 0}, {44, 48}), "1", 36, kWhite, true,
                     UiText::Align::right);
    h.lap_number = &n.game_object();
    text(w, p, "lap_total", at({0, 0.5f}, {120, 0}, {52, 40}), "/" + std::to_string(level.laps), 26,
         kCaption, false, UiText::Align::left);
}

void speedometer(World& w, GameObject& play, Hud& h) {
    GameObject& p = node(w, play, "speedometer", at({1, 0}, {-20, 20}, {190, 96}));
    p.add_component<UiImage>().color = kPanel;
    // Hangs 6 units below the panel's top edge, with the caption standing 6 units above the bottom
    // edge. The "0" is just the text it is created with.
    h.speed = &text(w, p, "speed_text", at({0.5f, 1}, {0, -6}, {170, 60}), "0", 54, kWhite, true);
    text(w, p, "speed_caption", at({0.5f, 0}, {0, 6}, {170, 26}), "SPEED", 20, kCaption, true);
}

// A charge panel: icon, count and caption, with the hint and the pickup mark to its left.
GameObject& charge_panel(World& w, GameObject& play, const char* name, const char* caption,
                         const char* arrow, float y, UiImage*& icon, UiText*& count,
                         GameObject*& hand, GameObject*& got, const char* hand_name,
                         const char* got_name, const char* hint, Color mark) {
    GameObject& p = node(w, play, name, at({1, 0.5f}, {-20, y}, {150, 84}));
    p.add_component<UiImage>().color = kPanel;
    // Names are built from the panel's own, so "boost_pallet" gives "boost_pallet_icon" and
    // "boost_pallet_counter". The icon, count, hint and pickup mark go back to the caller through
    // the reference parameters.
    icon = &image(w, p, std::string(name) + "_icon", at({0, 0.5f}, {12, 6}, {54, 54}), kWhite);
    text(w, icon->game_object(), "arrow", stretch(), arrow, 40, {0.08f, 0.08f, 0.1f, 1}, true);
    count = &text(w, p, std::string(name) + "_counter", at({1, 0.5f}, {-12, 8}, {70, 50}), "0", 40,
                  kWhite, true, UiText::Align::right);
    text(w, p, std::string(name) + "_caption", at({0.5f, 0}, {0, 2}, {146, 22}), caption, 17,
         kCaption, true);

    GameObject& hint_obj = hidden(node(w, p, hand_name, at({0, 0.5f}, {-12, 0}, {170, 84})));
    // at() made the left edge the pivot, which would lay the hint over the panel. With the pivot
    // on the right edge, the hint ends 12 units to the left of the panel and extends away from it.
    hint_obj.get_component<UiRect>()->pivot = {1, 0.5f};
    hint_obj.add_component<UiImage>().color = {0.95f, 0.30f, 0.20f, 0.85f};
    text(w, hint_obj, "hint", stretch(), hint, 21, kWhite, true);
    hand = &hint_obj;

    // Shares the hint's spot beside the panel, so the two would overlap if both were shown. Both
    // start hidden.
    GameObject& got_obj = hidden(node(w, p, got_name, at({0, 0.5f}, {-12, 0}, {120, 60})));
    got_obj.get_component<UiRect>()->pivot = {1, 0.5f};
    text(w, got_obj, "plus_one", stretch(), "+1", 46, mark, true);
    got = &got_obj;
    return p;
}

// Both timers use this same place at the top centre, 96 units down, so they would cover each other
// if shown together.
GameObject& time_bar(World& w, GameObject& play, const char* name, const char* caption, Color c,
                     UiImage*& bar) {
    GameObject& p = hidden(node(w, play, name, at({0.5f, 1}, {0, -96}, {380, 40})));
    p.get_component<UiRect>()->pivot = {0.5f, 1};
    p.add_component<UiImage>().color = kPanel;
    image(w, p, "bar_track", at({0.5f, 0.5f}, {0, 0}, {368, 28}), kTrack);
    // The bar covers the track, leaving a margin of 6 units on every side of the 380 by 40 panel,
    // and the caption is created last so that it stays readable above the bar.
    bar = &image(w, p, "bar", at({0.5f, 0.5f}, {0, 0}, {368, 28}), c);
    bar->fill = UiImage::Fill::horizontal;
    text(w, p, "bar_caption", stretch(), caption, 20, {0.05f, 0.05f, 0.08f, 1}, true);
    return p;
}

// A page is a centred card with a large arrow, a title and a body text. It starts hidden inside a
// group that is hidden too, so both have to be switched on for it to be seen.
GameObject& help_page(World& w, GameObject& main, const char* name, const char* arrow,
                      const char* title, const char* body, Color c) {
    GameObject& page = hidden(node(w, main, name, at({0.5f, 0.5f}, {0, 0}, {620, 420})));
    page.add_component<UiImage>().color = {0.06f, 0.08f, 0.12f, 0.92f};
    text(w, page, "arrow", at({0.5f, 0.5f}, {0, 100}, {200, 160}), arrow, 120, c, true);
    text(w, page, "title", at({0.5f, 0.5f}, {0, -10}, {580, 56}), title, 36, kWhite, true);
    text(w, page, "body", at({0.5f, 0.5f}, {0, -110}, {560, 100}), body, 22, kCaption);
    return page;
}

// Elements are drawn in the order they are created, so the order of the blocks below is the
// layering: tint, play group, tutorial.
void build_canvas(World& w, RaceRig& rig, const LevelSettings& level, Hud& h) {
    GameObject& canvas = w.create_object("Canvas");
    Canvas& cv = canvas.add_component<Canvas>();
    cv.reference_resolution = {1280, 720};
    // Halfway between scaling by width and by height. A screen of 2560 by 1440 doubles everything,
    // so a panel 56 units high takes 112 pixels.
    cv.match_width_or_height = 0.5f;
    UiRect& r = canvas.add_component<UiRect>();
    // The canvas's own rectangle covers the screen, which gives the stretched elements below it
    // their area.
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 1};
    r.size = {0, 0};
    rig.canvas = &canvas;
    h.canvas = &canvas;

    // The boost and slow-motion tint, under everything else.
    UiImage& tint = image(w, canvas, "speed_up_down_panel", stretch(), {1, 1, 1, 0});
    tint.full_screen = true;
    h.tint = &tint.game_object();

    // The in-play group: hidden by the race flow whenever play stops.
    GameObject& play = node(w, canvas, "play_mode", stretch());
    h.play_mode = &play;
    fuel_panel(w, play, h);
    lap_panel(w, play, level, h);
    speedometer(w, play, h);
    // The two panels sit at 52 above and 52 below the middle of the right edge. Each is 84 high,
    // which leaves a gap of 20 between them.
    h.boost_pallet = &charge_panel(w, play, "boost_pallet", "BOOST", "\u2191", 52, h.boost_icon,
                                   h.boost_count, h.boost_hand, h.boost_got, "boost_hand",
                                   "boost_animated_obj", "No boost left \u2191", {1, 0.57f, 0, 1});
    h.slow_down_pallet = &charge_panel(w, play, "slow_down_pallet", "SLOW MOTION", "\u2193", -52,
                                       h.slow_icon, h.slow_count, h.slow_hand, h.slow_got,
                                       "slow_motion_hand", "slow_motion_animated_obj",
                                       "No slow motion left \u2193", {0.314f, 0.59f, 1, 1});
    h.boost_timer = &time_bar(w, play, "boost_motion_pallet", "BOOST", kBoostBar, h.boost_bar);
    h.slow_timer = &time_bar(w, play, "slow_motion_pallet", "SLOW MOTION", kSlowBar, h.slow_bar);

    // The tutorial, over the in-play group.
    GameObject& help = hidden(node(w, canvas, "help_cat_main", stretch()));
    help.add_component<UiImage>().color = {0, 0, 0, 0.5f};
    h.help_main = &help;
    h.help_boost =
        &help_page(w, help, "boost_help", "\u2191", "Swipe up to boost",
                   "Double speed and a shield for five seconds. Here are three boosts, three slow "
                   "motions and two revives to start with.",
                   kBoostBar);
    h.help_slow = &help_page(
        w, help, "slow_motion_help", "\u2193", "Swipe down for slow motion",
        "The world slows to half speed and your lane changes get quicker. Swipe up to end "
        "it early.",
        kSlowBar);
}

}  // namespace

// Expects rig.carrier and rig.bike to be set. It should run once per scene, as each call adds a
// new canvas and new components to the same objects.
void build_ride_hud(World& world, RaceRig& rig, const LevelSettings& level) {
    Hud h;
    // Comes before all the binding, since every element pointer used below is null until this has
    // run.
    build_canvas(world, rig, level, h);

    // The tutorial reads the touch before the lane control does, so that the swipe that
    // dismisses a page also starts its effect at the effect's own time scale.
    help_boost_slowdown& help = h.canvas->add_component<help_boost_slowdown>();
    help.play_cat = h.play_mode;
    help.help_cat_main = h.help_main;
    // The boost page comes first and the slow-motion page second, as in the pair of panels set
    // next.
    help.help_nested_cats = {Handle<GameObject>(h.help_boost), Handle<GameObject>(h.help_slow)};
    help.boost_pallet = h.boost_pallet;
    help.slow_down_pallet = h.slow_down_pallet;
    // Both this and the swipe component work with 60 pixels, so that a swipe long enough for one
    // is long enough for the other.
    help.swape_distt = int(kSwipeLength);

    GameObject* sound = world.find_with_tag("Sound");
    // Falls back to an empty object with the tag, so that swipe is given one even in a scene
    // without sound.
    if (!sound) {
        sound = &world.create_object("Sound");
        sound->set_tag("Sound");
    }

    GameObject& parent = trailing_parent(world, rig);
    fueling& fuel = parent.add_component<fueling>();
    fuel.fuel_image = h.fuel_gauge;
    fuel.fuel_consuption = level.fuel.consumption;
    Handle_child_Behavior& dresser = parent.add_component<Handle_child_Behavior>();
    // The dresser sits on the trailing parent and is given the bike object, not the model node
    // below it.
    dresser.heavy = rig.bike;
    bike_looks(dresser);
    // Only these two meshes are whitened; the rest of the model keeps the colours it was built
    // with.
    whiten(rig.heavy_parnt.get(), "heavy/bike_crb");
    whiten(rig.heavy_parnt.get(), "heavy/biker-v3");

    swipe& sw = rig.bike->add_component<swipe>();
    sw.swape_distt = kSwipeLength;
    sw.rotation_obj = rig.rotation_obj;
    // Built under the lean node if there is one; otherwise the swipe component gets null for the
    // flame.
    sw.nitro = rig.rotation_obj ? &nitro_flame(world, *rig.rotation_obj) : nullptr;
    sw.speed_up_down_panel = h.tint;
    sw.sound_obj = sound;
    // Each effect has two sets of elements: the timer and its bar here, then the charge panel's
    // icon, count, hint and pickup mark.
    sw.boost_motion_pallet = h.boost_timer;
    sw.slow_motion_pallet = h.slow_timer;
    sw.boost_motion_bar = h.boost_bar;
    sw.slow_motion_bar = h.slow_bar;
    sw.boost_motion_image = h.boost_icon;
    sw.slow_motion_image = h.slow_icon;
    sw.boost_motion_counter = h.boost_count;
    sw.slow_motion_counter = h.slow_count;
    sw.boost_hand = h.boost_hand;
    sw.slow_motion_hand = h.slow_hand;
    sw.boost_animated_obj = h.boost_got;
    sw.slow_motion_animated_obj = h.slow_got;

    // Optional, as a rig may come without a camera follower.
    if (rig.cam_follow)
        rig.cam_follow->add_component<move_camfollow_at_turn>().homove_obj = rig.carrier;

    rig.carrier->add_component<speed_text>().speed_textfield = h.speed;

    // Without a lap line there is nothing to count, and the counter and the banner are both left
    // out, though the lap panel stays on screen.
    if (rig.lap_line) {
        GameObject& counter = world.create_object("lap_complete", rig.lap_line.get());
        lap_complete& lap = counter.add_component<lap_complete>();
        lap.lap_complete_cube = rig.lap_line;
        lap.player = rig.carrier;
        // Takes the object of the lap text, not the text component, unlike the speed field above.
        lap.lap_text = h.lap_number;
        lap.total_Laps = level.laps;
        lap.inc_in_speed = level.player.speed_per_lap;
        lap.consuption = level.fuel.per_lap;
        // Three lanes are copied one by one, so the level's start and decrease lists must each
        // hold at least three values.
        lap.lane_1_start = level.lanes.start[0];
        lap.lane_2_start = level.lanes.start[1];
        lap.lane_3_start = level.lanes.start[2];
        lap.lane_1_decrease = level.lanes.decrease[0];
        lap.lane_2_decrease = level.lanes.decrease[1];
        lap.lane_3_decrease = level.lanes.decrease[2];
        lap.finish_lane = &finish_banner(world, *rig.lap_line);
        // Looked up by name below the lap line, so that banner must have been built before this
        // function runs.
        lap.continue_lane = rig.lap_line->find("lap_banner");
    }

    fuel_pickups(world, level);

    // Looks for an existing object first, so that no second one of the same name is made; the
    // component is added in either case.
    GameObject* globals = world.find_any("Canvas handler");
    if (!globals) globals = &world.create_object("Canvas handler");
    globals->add_component<global_variable_during_play_mode>();
}

}  // namespace skv
