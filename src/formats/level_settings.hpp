#pragma once
// The settings of one race scene, as read from its level file.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/math.hpp"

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

// A counting spawner (checkpoints, cash): how many copies a race places and the centre of
// the interval between them, in seconds (drawn from time_range - 2 to time_range + 1).
struct CountingSpawner {
    int total = 6;
    int time_range = 10;
};

// A spawner whose interval is drawn from interval_min to interval_max - 1 seconds.
struct IntervalSpawner {
    bool used = true;  // false: the race has no such spawner
    int total = 0;     // stars: how many the race places; 0 for timed spawners (no limit)
    int interval_min = 4;
    int interval_max = 9;
    float height = 2;  // added to the waypoint's height
};

// A generator of a pickup template named in the level file (see PickupModels).
struct GeneratorSettings {
    std::string template_name;
    IntervalSpawner timing;
};

struct SpawnerSettings {
    CountingSpawner checkpoints{6, 10};
    IntervalSpawner stars{true, 12, 4, 9, 1.5f};
    CountingSpawner cash{20, 6};
    IntervalSpawner shields{true, 0, 25, 40, 2};
    // Timed pickups of their own generator; unused unless the level names them.
    IntervalSpawner health{false, 0, 30, 50, 2};
    IntervalSpawner boost{false, 0, 40, 70, 2};
    IntervalSpawner slow_motion{false, 0, 40, 70, 2};
    bool revive_token = true;                   // one revive token 80 to 149 seconds into the race
    std::vector<GeneratorSettings> generators;  // further timed pickups
};

// What a race asks of the player to count as met.
struct ObjectiveSettings {
    int checkpoints = 4;
    int stars = 8;
    int cash = 0;
};

// Where the vehicles of one lane leave it and come back: the traffic path's waypoints at
// these indexes are named "hc_<lane>" and "hg_<lane>".
struct TrafficLaneChange {
    int lane = 1;
    int leave = 0;
    int back = 0;
    int line = 0;  // line in the level file, 0 when built in code
};

struct TrafficSettings {
    std::array<int, 3> vehicles_per_lane{2, 2, 2};
    std::array<float, 3> speed{60, 70, 80};  // carrier speed per lane, units per second
    int spacing = 12;                        // waypoints between the vehicles of a lane at start
    int first = 8;                           // waypoint of each lane's first vehicle at start
    int light_every = 3;  // every n-th vehicle of a lane is a light rider (0: none)
    std::vector<TrafficLaneChange> lane_changes;
    int line = 0;  // line of the [traffic] table
    int total() const { return vehicles_per_lane[0] + vehicles_per_lane[1] + vehicles_per_lane[2]; }
};

// Hurdle sites, the stunt ramp's places, the wave points and the delayed track feature, all
// as indexes of the track's waypoints. Empty lists leave the choice to the scene builder.
struct HurdleSettings {
    bool enabled = true;            // activate_hurdel
    std::vector<int> sites;         // first waypoint of each of the six sites
    int site_waypoints = 6;         // waypoints of one site's list (at least 5)
    int readjust_point = -1;        // -1: half way round
    std::vector<int> stunt_points;  // places of the stunt ramp
    std::vector<int> wave_points;   // candidates for the waving waypoint
    int track_over_after = 60;      // seconds before the delayed track feature shows
    static constexpr size_t kSites = 6;
};

// The setting a level's scenery shows, from the [scenery] section of its level file.
struct ScenerySettings {
    // meadow: the plain look of a level built in code or without a [scenery] section.
    enum class Setting { meadow, harbour, coast, mountain, city, desert };
    enum class Light { day, dusk };
    Setting setting = Setting::meadow;
    Light light = Light::day;
    float density = 1;        // how much scenery stands along the road (1: the usual amount)
    bool water_left = false;  // harbour and coast: the water lies left of the start, else right
};

// The names of the settings in level files, in the order of ScenerySettings::Setting.
inline constexpr std::array<std::string_view, 6> kSceneryNames{"meadow",   "harbour", "coast",
                                                               "mountain", "city",    "desert"};

// The level's intro: its clips (a file of content/clips), how it hands over to the race and
// the countdown shown when the race begins.
struct IntroSettings {
    enum class Sequence { scripted, fade };    // rider-and-camera cuts, or a fade to black
    enum class Countdown { heartbeat, beat };  // pulses move it on, or a two-second beat
    std::string clips = "intro_1.toml";
    Sequence sequence = Sequence::scripted;
    float fade_rate = 0.8f;  // alpha per second of the fade to black
    Countdown countdown = Countdown::heartbeat;
    float pulse_rate = 1.2f;  // alpha per second of the heartbeat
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

    SpawnerSettings spawners;
    ObjectiveSettings objectives;
    TrafficSettings traffic;
    HurdleSettings hurdles;
    ScenerySettings scenery;
    IntroSettings intro;

    // Generated from the segments by the loader.
    std::vector<TrackWaypoint> waypoints;
    float track_length = 0;
};

}  // namespace skv
