#pragma once
// The update orders of the ride's, the track's and the race flow's components.
//
// Each kind returns one of these from update_order(); lower values update first and, within
// one value, in creation order. Kinds without a value of their own (step_order::standard, 0)
// come first; the ride's kinds follow in the order in which the race scene creates them:
//   start     random_anim_at_start
//   speed     player_speed_and_bend
//   tutorial  help_boost_slowdown
//   follow    follow_homove_obj, follow_imove_obj
//   traffic   Show_turning_heavy, Show_turning_harlay, set_forward_if_crossed_by_player
//   fuel      fueling
//   lanes     swipe
//   camera    move_camfollow_at_turn
//   readout   speed_text
//   laps      lap_complete
//   effects   race_effects
//   audio     sounds
//   clearance camera_clearance

#include "common/component.hpp"

// The game's values sit beside the engine's standard one.
namespace skv::step_order {
inline constexpr int start = 5;        // the race start, after the countdown it waits for
inline constexpr int speed = 10;       // the speed and lean controller drives the carrier
inline constexpr int tutorial = 20;    // tutorial pages take the touch before the lanes do
inline constexpr int follow = 30;      // objects trailing the carrier
inline constexpr int traffic = 35;     // traffic bodies steering by their carrier's waypoint
inline constexpr int fuel = 40;        // the fuel meter
inline constexpr int lanes = 50;       // lane control, boost and slow motion by swipe
inline constexpr int camera = 60;      // the camera rig
inline constexpr int readout = 70;     // HUD readouts of the ride
inline constexpr int laps = 80;        // the lap line
inline constexpr int effects = 90;     // crash and finish effects, after what they show
inline constexpr int audio = 100;      // the engine pitch follows the speed of the frame
inline constexpr int clearance = 110;  // scenery hidden round the camera where it ends the frame
}  // namespace skv::step_order
