#pragma once
// Runs a race scene headless at fixed 1/60 s steps, fed by an input script, writing an
// optional trace, and sums the run up.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/device.hpp"
#include "common/handle.hpp"
#include "common/math.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {

class GameObject;
class AdProvider;
class InputScript;
class SavedStore;
class World;

class ContentFiles;

struct SimulationOptions {
    int level = 1;
    double seconds = 60;
    uint64_t seed = 1;
    const InputScript* input = nullptr;  // none: no input
    std::FILE* trace = nullptr;          // none: no trace
    std::FILE* events = nullptr;         // none: no event log
    SavedStore* store = nullptr;         // none: the world's own memory store
    // UI layouts and clip files read at start-up; none: the world reads each at its first use.
    std::shared_ptr<const ContentFiles> content;
    // Called after every step with the world (the platform's audio mixer reads it here).
    std::function<void(World&)> after_step;
    // Presentation.
    bool intro = true;  // false: the first race begins as after a restart, without its intro
    // Scene flow and menus.
    std::string scene;             // without a level: where to start ("" is "bef_menu")
    std::optional<LocalDate> now;  // the date the world's own device reports
    // Replays: called once the frame's input is complete, right before each step, after every
    // feeder (the input script, a bot's hook before the step): a recorder reads the input
    // here, a replay feeds it. And the length of step f, counted from 1 (none: kStep).
    std::function<void(World&)> input_complete;
    std::function<double(long)> step_seconds;
    // Ads.
    AdProvider* ads = nullptr;  // none: no ad ever loads
    // Bots: called before every step, after the input script's events of that frame.
    std::function<void(World&)> before_step;
    // The run ends kStopAfterOutcome real seconds after the race has an outcome, when a scene
    // load leaves the ended race (before that load), or once it is in the menu.
    bool stop_at_end = false;
};

struct SimulationSummary {
    int level = 0;
    uint64_t seed = 0;
    long frames = 0;
    double game_seconds = 0, real_seconds = 0, wall_seconds = 0;
    // From the process's start to the summary (loading the content included); 0 where no
    // process ran just this (a run in a test or a benchmark).
    double process_seconds = 0;
    std::string scene;
    int current_point = -1;
    int waypoints = 0;
    int loops = 0;  // times the carrier came round to the first waypoint
    std::string player_state;
    Vec3 position;
    float speed = 0;
    float lane_offset = 0;
    float time_scale = 1;
    // Contacts and health.
    int health = 0, full_health = 0;
    bool have_shield = false;
    int score = 0;  // the saved "Score"
    int checkpoints = 0, stars = 0, traffic_hits = 0;
    std::vector<std::pair<std::string, int>> pickups;  // a count per pickup tag
    // Sound.
    std::vector<std::pair<std::string, int>> sounds_played;  // clips started per source
    // Race flow: how the race ended and what it wrote to the store.
    std::string outcome = "racing";  // complete, without_*, failed, or racing
    int revives = 0, pauses = 0;
    int score_delta = 0;  // "Score" at the end less "Score" at the start
    bool next_level_unlocked = false;
    int boost_motion = 0, slow_motion = 0, revive_chance = 0;  // the saved charges and tokens
    // Presentation.
    bool intro_played = false;  // a race scene of the run played its intro
    // Scene flow and menus.
    int music = 0, sound = 0;  // the saved "Music" and "Sound" (1 = off)
    bool quit = false;         // the game was quit
    // Overtakes and the race end.
    int overtakes = 0;
    // Store values the menus change.
    int player = 0;                    // the saved "Player", the chosen bike (0: none yet)
    std::vector<int> owned_bikes;      // bikes 1 to 5 whose "Player_N" + "Unlocked" is set
    std::vector<int> unlocked_levels;  // levels whose "level_N" is set
    int spins_left = 0;                // the saved "daily_deals_chances"
    std::string wheel_day;             // the saved "Daily_Deals", the wheel's latest day
    // Ads.
    std::vector<std::pair<std::string, int>> ads_shown;  // ads shown per kind
    bool privacy_accepted = false;                       // the saved notice flag

    // One JSON object on one line.
    std::string to_json() const;
};

class RaceSimulation {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kStopAfterOutcome = 3.0;

    // Runs "Level_N" of the levels (level 0: the scene named, else the whole game from
    // "bef_menu") for the given seconds in steps of kStep; false with a message when the
    // level or the scene does not exist.
    static bool run(const LevelList& levels, const SimulationOptions& options,
                    SimulationSummary& out, std::string& error);
    // The same in a world the caller made (its scenes not yet registered).
    static bool run_in(World& world, const LevelList& levels, const SimulationOptions& options,
                       SimulationSummary& out, std::string& error);
    static const char* state_name(int state);

    // What a summary needs from every step of a run (the carrier's loops, the score at the
    // start); a run stepped by someone else (the window) keeps one too.
    struct Tally {
        int loops = 0, last_point = 0;
        Handle<GameObject> last_carrier;
        int score_at_start = 0;
        // Before the first step.
        void begin(World& world);
        void after_step(World& world);
    };
    // Sums up the world as the run left it (wall_seconds is left for the caller).
    static void summarize(World& world, const SimulationOptions& options, const Tally& tally,
                          SimulationSummary& out);
};

}  // namespace skv
