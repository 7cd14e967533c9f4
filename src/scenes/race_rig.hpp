#pragma once
// The objects of a race scene that its builders wire together.

#include "common/game_object.hpp"

namespace skv {

struct LevelSettings;

struct RaceRig {
    GameObject* path = nullptr;  // carries PathManager; its children are the waypoints
    GameObject* carrier =
        nullptr;  // hoMove (the object other components call player_homove_parent)
    GameObject* bike_parent = nullptr;   // follows the carrier; fueling, Handle_child_Behavior
    GameObject* bike = nullptr;          // tagged "Player": player_speed_and_bend, swipe, ...
    GameObject* rotation_obj = nullptr;  // the leaning body under the bike
    GameObject* heavy_parnt = nullptr;   // bike child: "heavy_parnt/heavy/bike_crb", ".../biker-v3"
    GameObject* cam_follow = nullptr;    // tagged "Cam_follow", child of the bike
    GameObject* camera = nullptr;        // under cam_follow
    GameObject* canvas = nullptr;        // the race HUD's canvas
    GameObject* lap_line = nullptr;      // the lap line's trigger
};

}  // namespace skv
