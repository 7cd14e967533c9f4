/*
 * Assembles everything the player rides with. build_rig creates the carrier on the waypoint path
 * with the bike, its body and the camera, and stores their handles in the rig; build_ride then
 * adds the tutorial, the trailing parent with fuel and looks, the lane control, the lap counter
 * and the fuel cans, binding them to HUD elements by name. The path has to be in the rig
 * beforehand. The lap line may be absent, and its parts are then left out.
 */
#include "scenes/ride_builder.hpp"

#include <string>

#include "art/bike_looks.hpp"
#include "art/low_poly_models.hpp"
#include "art/model_set.hpp"
#include "common/box_collider.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "formats/level_settings.hpp"
#include "formats/track_layout.hpp"
#include "progress/saved_keys.hpp"
#include "ride/bike_dresser.hpp"
#include "ride/camera_clearance.hpp"
#include "ride/fuel_pickups.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_difficulty.hpp"
#include "ride/lap_counter.hpp"
#include "ride/path_mover.hpp"
#include "ride/rig_parts.hpp"
#include "ride/speed_and_lean.hpp"
#include "ride/speedometer.hpp"
#include "ride/turn_camera.hpp"
#include "ride/waypoint_path.hpp"
#include "scenes/game_host.hpp"
#include "scenes/race_hud_builder.hpp"
#include "scenes/race_rig.hpp"
#include "scenes/race_scene_builder.hpp"

namespace skv {

namespace {

// Minimum swipe length in screen pixels; key and pad swipes are longer.
constexpr float kSwipeLength = 60;

constexpr Color kWhite{1, 1, 1, 1};

// ---- The bike ----

// Five looks, one per bike: the bike's paint and the rider's suit.
void bike_looks(Handle_child_Behavior& h) {
    // Index i pairs the paint and the suit of one look. The loop stops at the shorter of the
    // dresser's bike slots and the bike textures, so the rider lists must be at least as long as
    // the bike lists.
    std::vector<TextureRef> bikes = BikeLooks::bike_textures();
    std::vector<TextureRef> riders = BikeLooks::rider_textures();
    for (size_t i = 0; i < h.bike_texture.size() && i < bikes.size(); ++i) {
        h.bike_texture[i] = bikes[i];
        h.biker_texture[i] = riders[i];
    }
}

// The textures decide the colours of the bike's and the rider's main meshes.
void whiten(GameObject* heavy_parnt, std::string_view path) {
    // The path is relative to heavy_parnt. A missing object or renderer is passed over without a
    // log entry.
    GameObject* o = heavy_parnt ? heavy_parnt->find(path) : nullptr;
    if (auto* r = o ? o->get_component<MeshRenderer>() : nullptr) r->material.color = kWhite;
}

// The nitro flame behind the rear wheel, leaning with the bike.
GameObject& nitro_flame(World& w, GameObject& body) {
    // Two nested cylinders make the flame: a wide orange one around a thinner, shorter, brighter
    // core. The 90 degree turn about x lays their long y axis along z, so the 2.4 and 1.6 scales
    // become lengths along the bike.
    GameObject& n = w.create_object("nitro", &body);
    n.set_local_position({0.75f, 1.7f, -3.6f});
    GameObject& outer = LowPolyModels::add_mesh(w, &n, "flame", LowPolyModels::unit_cylinder(),
                                                {1.0f, 0.45f, 0.05f, 0.85f}, {0, 0, -0.9f},
                                                {90, 0, 0}, {0.8f, 2.4f, 0.8f});
    GameObject& inner = LowPolyModels::add_mesh(w, &n, "core", LowPolyModels::unit_cylinder(),
                                                {1.0f, 0.92f, 0.45f, 1}, {0, 0, -0.6f}, {90, 0, 0},
                                                {0.4f, 1.6f, 0.4f});
    // A flame gives off light, so neither part is shaded by the scene's light or casts a shadow.
    for (GameObject* o : {&outer, &inner}) {
        MeshRenderer* r = o->get_component<MeshRenderer>();
        r->material.unlit = true;
        r->cast_shadow = false;
    }
    // Only the outer cylinder has an alpha below 1, so the core needs no blending.
    outer.get_component<MeshRenderer>()->material.transparent = true;
    // Starts hidden; the lane control receives it as its `nitro` object.
    n.set_active(false);
    return n;
}

// ---- The lap line and the fuel pickups ----

// The gate's solid parts over the road.
bool is_gate_part(const std::string& name) {
    // Must match the names the parts are created with. build_ride uses it to choose the meshes
    // that give way to the camera, so a renamed part would stop doing so.
    return name == "lap_post" || name == "lap_banner" || name == "finish_lane";
}

GameObject& finish_banner(World& w, GameObject& line) {
    // The banner reaches past both road edges: 44 + 5.5 = 49.5 units wide.
    float span = RaceSceneBuilder::kRoadWidth + 5.5f;
    GameObject& b = LowPolyModels::add_mesh(w, &line, "finish_lane", LowPolyModels::unit_box(),
                                            kWhite, {0, 15.5f, 0}, {}, {span, 3, 0.7f});
    // Static, so the texture is made at the first call and shared by the banners of all later
    // scenes.
    static const TextureRef kChequer =
        make_checker_texture({0.05f, 0.05f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, 8);
    b.get_component<MeshRenderer>()->material.main_texture = kChequer;
    return b;
}

// Creates one pickup from three plain meshes under a "Fuel"-tagged object. Position and heading
// are set on the parent, and the meshes and the collider are placed relative to it.
GameObject& fuel_can(World& w, GameObject& parent, const std::string& name, Vec3 position,
                     float heading) {
    GameObject& can = w.create_object(name, &parent);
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
    BoxCollider& box = can.add_component<BoxCollider>();
    // A trigger reports the contact without stopping the bike. Its 4 x 5 x 3 box is larger than
    // the 3.2 x 4.2 x 1.8 body, which makes the can a little easier to pick up than it looks.
    box.is_trigger = true;
    box.center = {0, 2.6f, 0};
    box.size = {4, 5, 3};
    return can;
}

// Puts two cans side by side at 45 percent of the track's length, one lane to the left and one to
// the right of its centre line. On a track of 2000 units both stand at 900. Their generator sits
// on the common root and holds both.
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
    // The race begins with only fuel_1 showing.
    b.set_active(false);
    gen.fuel_1 = &a;
    gen.fuel_2 = &b;
    return gen;
}

// ---- The player's rig on the path ----

void build_rig(World& world, RaceRig& rig, const LevelSettings& level) {
    // The carrier runs along the path. The bike hangs under it until the trailing parent
    // takes it.
    rig_parts::CarrierRun run;
    run.speed = level.mover.speed;
    run.closePath = level.mover.closePath;
    run.lookAhead = level.mover.lookAhead;
    run.sizeToAdd = level.mover.sizeToAdd;
    rig_parts::Start start;
    // The start pose is the first waypoint raised by sizeToAdd: a waypoint at height 0 with
    // sizeToAdd 2 starts the carrier at height 2. Without waypoints `start` stays unset and the
    // carrier is given a null start instead.
    if (!level.waypoints.empty())
        start = {level.waypoints[0].position + Vec3{0, level.mover.sizeToAdd, 0},
                 level.waypoints[0].heading};
    GameObject& carrier =
        rig_parts::carrier(world, *rig.path, run, level.waypoints.empty() ? nullptr : &start)
            .game_object();
    rig.carrier = &carrier;
    // Holds only until build_ride creates the trailing parent and overwrites it.
    rig.bike_parent = &carrier;

    rig_parts::Bike bike = rig_parts::bike(world, carrier);
    rig.bike = bike.bike;
    LowPolyModels::build_bike_and_rider(world, *bike.heavy, {0.80f, 0.10f, 0.12f, 1},
                                        {0.12f, 0.22f, 0.55f, 1}, chosen_bike_model(world));
    rig.heavy_parnt = bike.heavy_parnt;
    // The body that leans is heavy_parnt itself, so both handles name one object, and whatever is
    // hung under rotation_obj leans along.
    rig.rotation_obj = bike.heavy_parnt;

    rig_parts::Cameras cams = rig_parts::camera(world, *bike.bike);
    rig.cam_follow = cams.cam_follow;
    rig.camera = cams.camera;

    // The component is created with its links to the carrier and the leaning body; the level then
    // overrides its speeds and turn values.
    player_speed_and_bend& psb = rig_parts::speed_and_lean(*bike.bike, carrier, *bike.heavy_parnt);
    psb.turn_speed = level.player.turn_speed;
    psb.straight_speed = level.player.straight_speed;
    psb.acceleration = level.player.acceleration;
    psb.turn_reduction = level.player.turn_reduction;
    psb.turn_angle = level.player.turn_angle;
}

}  // namespace

// Index of the model to build for the saved bike choice. Without a loaded model set it is 0 and
// the saved value is not read. Otherwise the value goes through the dresser class's own
// texture_index, which keeps models and looks on one numbering.
int chosen_bike_model(World& world) {
    if (!world.statics<ModelShelf>().models) return 0;
    return Handle_child_Behavior::texture_index(keys::read_int(world.store(), keys::Player));
}

void build_ride(World& world, RaceRig& rig, RaceHud& hud, const LevelSettings& level) {
    // Has to come first: the code below dereferences the carrier and the bike without checking
    // them.
    build_rig(world, rig, level);
    UiTree& ui = hud.ui;

    // The tutorial reads the touch before the lane control does, so that the swipe that
    // dismisses a page also starts its effect at the effect's own time scale.
    rig_parts::GestureHelpTargets help;
    help.swipe_length = int(kSwipeLength);
    help.play_cat = ui.require("play_mode");
    help.help_cat_main = ui.require("help_cat_main");
    help.boost_page = ui.require("boost_help");
    help.slow_page = ui.require("slow_motion_help");
    help.boost_pallet = ui.require("boost_pallet");
    help.slow_down_pallet = ui.require("slow_down_pallet");
    rig_parts::gesture_help(*ui.root(), help);

    GameObject& sound = rig_parts::sound_object(world);

    // The bike's parent trails the carrier, so that the bike and the camera follow the path
    // smoothly; the bike stays its first child, its lane the local sideways offset.
    GameObject& parent = rig_parts::trailing_parent(world, *rig.carrier, *rig.bike);
    // Replaces the carrier that build_rig stored here, so builders that run later get the trailing
    // parent.
    rig.bike_parent = &parent;
    fueling& fuel = parent.add_component<fueling>();
    fuel.fuel_image = ui.require<UiImage>("fuel_gauge");
    fuel.fuel_consuption = level.fuel.consumption;
    Handle_child_Behavior& dresser = parent.add_component<Handle_child_Behavior>();
    GameHost::enlist(world, dresser);
    dresser.heavy = rig.bike;
    bike_looks(dresser);
    // These paths must match the mesh names under heavy_parnt, or the meshes keep the colours they
    // were built with.
    whiten(rig.heavy_parnt.get(), "heavy/bike_crb");
    whiten(rig.heavy_parnt.get(), "heavy/biker-v3");

    rig_parts::LaneControlTargets sw;
    sw.swipe_length = kSwipeLength;
    sw.rotation_obj = rig.rotation_obj;
    // Hung under the leaning body, so the flame tilts with it. Without that body the lane control
    // gets no flame.
    sw.nitro = rig.rotation_obj ? &nitro_flame(world, *rig.rotation_obj) : nullptr;
    sw.speed_up_down_panel = ui.require("speed_up_down_panel");
    sw.sound_obj = &sound;
    sw.boost_motion_pallet = ui.require("boost_motion_pallet");
    sw.slow_motion_pallet = ui.require("slow_motion_pallet");
    sw.boost_motion_bar = ui.require<UiImage>("boost_bar");
    sw.slow_motion_bar = ui.require<UiImage>("slow_bar");
    sw.boost_motion_image = ui.require<UiImage>("boost_pallet_icon");
    sw.slow_motion_image = ui.require<UiImage>("slow_down_pallet_icon");
    sw.boost_motion_counter = ui.require<UiText>("boost_pallet_counter");
    sw.slow_motion_counter = ui.require<UiText>("slow_down_pallet_counter");
    sw.boost_hand = ui.require("boost_hand");
    sw.slow_motion_hand = ui.require("slow_motion_hand");
    sw.boost_animated_obj = ui.require("boost_animated_obj");
    sw.slow_motion_animated_obj = ui.require("slow_motion_animated_obj");
    rig_parts::lane_control(*rig.bike, sw);

    if (rig.cam_follow)
        rig.cam_follow->add_component<move_camfollow_at_turn>().homove_obj = rig.carrier;

    rig.carrier->add_component<speed_text>().speed_textfield = ui.require<UiText>("speed_text");

    // The counter, the finish banner and the camera clearance all hang on the lap line; a scene
    // without one gets none of them.
    if (rig.lap_line) {
        GameObject& counter = world.create_object("lap_complete", rig.lap_line.get());
        lap_complete& lap = counter.add_component<lap_complete>();
        lap.lap_complete_cube = rig.lap_line;
        lap.player = rig.carrier;
        lap.lap_text = ui.require("lap_text");
        lap.total_Laps = level.laps;
        lap.inc_in_speed = level.player.speed_per_lap;
        lap.consuption = level.fuel.per_lap;
        // The level's arrays count lanes from 0 and the component from 1, so index 0 belongs to
        // lane 1 and index 2 to lane 3.
        lap.lane_1_start = level.lanes.start[0];
        lap.lane_2_start = level.lanes.start[1];
        lap.lane_3_start = level.lanes.start[2];
        lap.lane_1_decrease = level.lanes.decrease[0];
        lap.lane_2_decrease = level.lanes.decrease[1];
        lap.lane_3_decrease = level.lanes.decrease[2];
        // This adds the banner as a child of the lap line, and it has to happen before the loop
        // below walks the children, or the camera would not have the banner give way.
        lap.finish_lane = &finish_banner(world, *rig.lap_line);
        lap.continue_lane = rig.lap_line->find("lap_banner");

        // The camera's lap moves may swing it through the gate: its parts give way.
        camera_clearance& clear = rig.lap_line->add_component<camera_clearance>();
        clear.camera = rig.camera;
        // The lap_complete object made above is also a child here, but its name is no gate part,
        // so it is skipped, as is a part without a MeshRenderer.
        for (GameObject* part : rig.lap_line->children())
            if (is_gate_part(part->name()))
                if (auto* m = part->get_component<MeshRenderer>()) clear.parts.push_back(m);
    }

    fuel_pickups(world, level);

    // The scene builder normally has created this object already, and build_race_flow later finds
    // it by the same name, so the globals and the race controller share one object. The fallback
    // covers a world where it does not exist yet.
    GameObject* globals = world.find_any("Canvas handler");
    if (!globals) globals = &world.create_object("Canvas handler");
    globals->add_component<global_variable_during_play_mode>();
}

}  // namespace skv
