#pragma once
// The pieces of the player's rig made of ride components alone: the race scene's builder and
// the ride tests both build the rig from them.

#include "common/game_object.hpp"
#include "common/math.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"

namespace skv {

class World;
class hoMove;
class player_speed_and_bend;
class swipe;
class help_boost_slowdown;

namespace rig_parts {

// How the carrier runs along its path.
struct CarrierRun {
    float speed = 5;  // units per second at the start
    bool closePath = false;
    float lookAhead = 0;
    float sizeToAdd = 0;
};

// Where the carrier stands before its first step, facing `heading` (yaw in degrees).
struct Start {
    Vec3 position;
    float heading = 0;
};

// The carrier "player_carrier" (null `start`: left at the origin) with its hoMove along the
// PathManager of `path`: catmull-rom, started at once, looping, turned along the path.
hoMove& carrier(World& w, GameObject& path, const CarrierRun& run, const Start* start);

struct Bike {
    GameObject* bike = nullptr;         // "Player", tagged "Player"
    GameObject* heavy_parnt = nullptr;  // the leaning body under the bike
    GameObject* heavy = nullptr;        // under heavy_parnt: where the bike's model goes
};
// The bike, the first child of `parent`.
Bike bike(World& w, GameObject& parent);

struct Cameras {
    GameObject* cam_follow = nullptr;  // "Cam_follow", tagged "Cam_follow", behind the bike
    GameObject* camera = nullptr;      // "Main Camera" under it, above and behind
};
Cameras camera(World& w, GameObject& bike);

// The speed and lean controller on the bike, driving the carrier and leaning `rotation_obj`;
// its tuning is left at its defaults.
player_speed_and_bend& speed_and_lean(GameObject& bike, GameObject& carrier,
                                      GameObject& rotation_obj);

// "bike_parent": trails the carrier from where the carrier stands, and takes the bike as
// its first child.
GameObject& trailing_parent(World& w, GameObject& carrier, GameObject& bike);

// The object tagged "Sound" that plays the in-race sounds: the scene's, or a new "Sound".
GameObject& sound_object(World& w);

// What the lane control shows and plays through.
struct LaneControlTargets {
    float swipe_length = 50;  // minimum swipe in screen pixels
    Handle<GameObject> rotation_obj, nitro, speed_up_down_panel, sound_obj;
    Handle<GameObject> boost_motion_pallet, slow_motion_pallet;
    Handle<UiImage> boost_motion_bar, slow_motion_bar;
    Handle<UiImage> boost_motion_image, slow_motion_image;
    Handle<UiText> boost_motion_counter, slow_motion_counter;
    Handle<GameObject> boost_hand, slow_motion_hand;
    Handle<GameObject> boost_animated_obj, slow_motion_animated_obj;
};
swipe& lane_control(GameObject& bike, const LaneControlTargets& t);

// What the boost and slow-motion tutorial shows.
struct GestureHelpTargets {
    int swipe_length = 50;  // minimum swipe in screen pixels
    Handle<GameObject> play_cat, help_cat_main, boost_page, slow_page;
    Handle<GameObject> boost_pallet, slow_down_pallet;
};
// The tutorial on `host`; built before the lane control, it reads a touch first.
help_boost_slowdown& gesture_help(GameObject& host, const GestureHelpTargets& t);

}  // namespace rig_parts
}  // namespace skv
