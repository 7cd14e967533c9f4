#pragma once
// The objects of a race scene that its builders wire together.

#include "common/game_object.hpp"

namespace skv {

struct LevelSettings;

struct RaceRig {
    Handle<GameObject> path;     // carries PathManager; its children are the waypoints
    Handle<GameObject> carrier;  // hoMove (the object other components call player_homove_parent)
    Handle<GameObject> bike_parent;   // follows the carrier; fueling, Handle_child_Behavior
    Handle<GameObject> bike;          // tagged "Player": player_speed_and_bend, swipe, ...
    Handle<GameObject> rotation_obj;  // the leaning body under the bike
    Handle<GameObject> heavy_parnt;   // bike child: "heavy_parnt/heavy/bike_crb", ".../biker-v3"
    Handle<GameObject> cam_follow;    // tagged "Cam_follow", child of the bike
    Handle<GameObject> camera;        // under cam_follow
    Handle<GameObject> canvas;        // the race HUD's canvas
    Handle<GameObject> lap_line;      // the lap line's trigger
};

}  // namespace skv
