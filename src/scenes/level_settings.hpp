#pragma once
// The settings of one race scene, as read from its level file.

#include <array>
#include <string>
#include <vector>

#include "common/math.hpp"
#include "scenes/free_settings.hpp"

namespace skv {

// One piece of the track's centre line.
struct TrackSegment {
    enum class Kind { straight, left, right };
    Kind kind = Kind::straight;
    float length = 0;  // straight: units
    float angle = 0;   // turn: degrees
    float radius = 0;  // turn: units
    int line = 0;      // line in the level file, 0 when built in code
};

// A waypoint of the player's path: the name steers the ride ("r", "l" or "Waypoint").
struct TrackWaypoint {
    Vec3 position;
    float heading = 0;  // yaw in degrees of the stretch leaving it (0: +z, 90: +x)
    std::string name;
};

struct PlayerSpeeds {
    int turn_speed = 70;
    int straight_speed = 140;
    int acceleration = 25;
    int turn_reduction = 35;
    int turn_angle = 18;
    int speed_per_lap = 10;  // added to the straight speed at each lap line
};

struct MoverSettings {
    float speed = 20;  // speed at the start, units per second
    bool closePath = true;
    float lookAhead = 0.002f;
    float sizeToAdd = 0;
};

struct FuelSettings {
    float consumption = 0.012f;  // per second of game time (the first bike's rate)
    float per_lap = 0.001f;      // added at each lap line
};

struct LaneDifficulty {
    std::array<int, 3> start{5, 6, 9};
    std::array<int, 3> decrease{1, 1, 1};
};

struct LevelSettings {
    std::string path;  // the file it came from ("" when built in code)
    std::string name;
    int number = 1;
    int laps = 3;

    // Track.
    bool closed = true;
    float waypoint_spacing = 40;
    float lap_line_distance = 20;  // how far before the start the lap line stands
    std::vector<TrackSegment> segments;

    PlayerSpeeds player;
    MoverSettings mover;
    FuelSettings fuel;
    LaneDifficulty lanes;

    // Spawners, objectives, traffic and hurdle sites: free-form, read by their builders.
    FreeSettings extra;

    // Generated from the segments by the loader.
    std::vector<TrackWaypoint> waypoints;
    float track_length = 0;
};

}  // namespace skv
