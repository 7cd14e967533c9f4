/*
 * Builds the player's rig from world objects and ride components, one piece per function, each
 * returning what it made so that the caller can pass it on. The carrier and the bike come first:
 * the cameras hang from the bike, the speed controller is given the carrier to drive, and the
 * trailing parent copies the carrier's pose at that moment and takes the bike over from its first
 * parent.
 */
#include "ride/rig_parts.hpp"

#include "common/camera.hpp"
#include "common/world.hpp"
#include "ride/gesture_help.hpp"
#include "ride/lane_control.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "ride/trailing_follower.hpp"
#include "ride/waypoint_path.hpp"

namespace skv::rig_parts {

hoMove& carrier(World& w, GameObject& path, const CarrierRun& run, const Start* start) {
    GameObject& c = w.create_object("player_carrier");
    if (start) {
        c.set_position(start->position);
        c.set_euler({0, start->heading, 0});
    }
    hoMove& mover = c.add_component<hoMove>();
    // The handle is taken from the PathManager that `path` carries at this moment, so that
    // component has to be on `path` before the carrier is built.
    mover.pathContainer = Handle<PathManager>(path.get_component<PathManager>());
    mover.pathtype = PathType::catmull_rom;
    mover.onStart = true;
    mover.closePath = run.closePath;
    mover.orientToPath = true;
    mover.lookAhead = run.lookAhead;
    mover.sizeToAdd = run.sizeToAdd;
    mover.timeValue = hoMove::TimeValue::speed;
    mover.speed = run.speed;
    mover.looptype = hoMove::LoopType::loop;
    return mover;
}

Bike bike(World& w, GameObject& parent) {
    Bike b;
    b.bike = &w.create_object("Player", &parent);
    b.bike->set_tag("Player");
    b.heavy_parnt = &w.create_object("heavy_parnt", b.bike);
    // Hangs under heavy_parnt, so a lean applied to heavy_parnt tilts the model but leaves the
    // bike object, and the cameras parented to it, upright.
    b.heavy = &w.create_object("heavy", b.heavy_parnt);
    return b;
}

Cameras camera(World& w, GameObject& bike) {
    Cameras c;
    c.cam_follow = &w.create_object("Cam_follow", &bike);
    // player_speed_and_bend::awake finds the object by this tag and turns it at the finish.
    c.cam_follow->set_tag("Cam_follow");
    c.cam_follow->set_local_position({0, 0, 2.5f});
    c.camera = &w.create_object("Main Camera", c.cam_follow);
    // Together with the 2.5 of Cam_follow this puts the camera at z = 2.5 - 30 = -27.5 in the
    // bike's space, as long as Cam_follow is unrotated.
    c.camera->set_local_position({0, 12, -30});
    c.camera->set_local_euler({12, 0, 0});
    c.camera->add_component<Camera>();
    return c;
}

player_speed_and_bend& speed_and_lean(GameObject& bike, GameObject& carrier,
                                      GameObject& rotation_obj) {
    player_speed_and_bend& psb = bike.add_component<player_speed_and_bend>();
    psb.player_homove_parent = Handle<GameObject>(&carrier);
    psb.rotation_obj = Handle<GameObject>(&rotation_obj);
    return psb;
}

GameObject& trailing_parent(World& w, GameObject& carrier, GameObject& bike) {
    GameObject& p = w.create_object("bike_parent");
    p.set_position(carrier.position());
    p.set_euler(carrier.euler());
    bike.set_parent(&p, false);
    p.add_component<follow_homove_obj>().player_homove_parent = &carrier;
    return p;
}

GameObject& sound_object(World& w) {
    GameObject* sound = w.find_with_tag("Sound");
    if (!sound) {
        sound = &w.create_object("Sound");
        // With the tag set, a later call finds this object instead of creating a second one.
        sound->set_tag("Sound");
    }
    return *sound;
}

swipe& lane_control(GameObject& bike, const LaneControlTargets& t) {
    swipe& sw = bike.add_component<swipe>();
    sw.swape_distt = t.swipe_length;
    sw.rotation_obj = t.rotation_obj;
    sw.nitro = t.nitro;
    sw.speed_up_down_panel = t.speed_up_down_panel;
    sw.sound_obj = t.sound_obj;
    sw.boost_motion_pallet = t.boost_motion_pallet;
    sw.slow_motion_pallet = t.slow_motion_pallet;
    sw.boost_motion_bar = t.boost_motion_bar;
    sw.slow_motion_bar = t.slow_motion_bar;
    sw.boost_motion_image = t.boost_motion_image;
    sw.slow_motion_image = t.slow_motion_image;
    sw.boost_motion_counter = t.boost_motion_counter;
    sw.slow_motion_counter = t.slow_motion_counter;
    sw.boost_hand = t.boost_hand;
    sw.slow_motion_hand = t.slow_motion_hand;
    sw.boost_animated_obj = t.boost_animated_obj;
    sw.slow_motion_animated_obj = t.slow_motion_animated_obj;
    return sw;
}

help_boost_slowdown& gesture_help(GameObject& host, const GestureHelpTargets& t) {
    help_boost_slowdown& help = host.add_component<help_boost_slowdown>();
    help.play_cat = t.play_cat;
    help.help_cat_main = t.help_cat_main;
    // The order counts: the boost page is index 0, the slow-motion page index 1.
    help.help_nested_cats = {t.boost_page, t.slow_page};
    help.boost_pallet = t.boost_pallet;
    help.slow_down_pallet = t.slow_down_pallet;
    help.swape_distt = t.swipe_length;
    return help;
}

}  // namespace skv::rig_parts
