// One world step of a scene with 200 speed-based path movers on a closed curved path of 200
// waypoints, plus the player's rig with its speed and lean controller; the race scenes of
// level 1, up to the full race with every lane and spawner busy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "alloc_counter.hpp"
#include "common/mesh_renderer.hpp"
#include "common/world.hpp"
#include "ride/path_mover.hpp"
#include "ride/waypoint_path.hpp"

#include "ride/fuel_tank.hpp"
#include "ride/speed_and_lean.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "track/bike_contacts.hpp"
#include "track/passed_remover.hpp"
#include "track/traffic_mover.hpp"

namespace {

using namespace skv;

GameObject& make_path(World& w, int n, float radius) {
    GameObject& root = w.create_object("path");
    auto& pm = root.add_component<PathManager>();
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        // Every fourth stretch is a right turn, the rest straights.
        GameObject& wp = w.create_object(i % 4 == 0 ? "r" : "Waypoint", &root);
        wp.set_position({radius * std::sin(a), 0, radius * std::cos(a)});
        pm.waypoints.emplace_back(&wp);
    }
    return root;
}

hoMove& make_carrier(World& w, GameObject& path, const std::string& name, float speed) {
    GameObject& c = w.create_object(name);
    auto& m = c.add_component<hoMove>();
    m.pathContainer = path.get_component<PathManager>();
    m.onStart = true;
    m.closePath = true;
    m.orientToPath = true;
    m.speed = speed;
    return m;
}

// Times one world step per iteration and reports the heap allocations made meanwhile.
void measure_steps(benchmark::State& state, World& w) {
    uint64_t frames = 0;
    bench::arm_allocation_trace();
    uint64_t before = bench::allocation_count();
    for (auto _ : state) {
        w.step(1.0 / 60);
        ++frames;
    }
    uint64_t allocs = bench::allocation_count() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
    state.counters["allocs_total"] = double(allocs);
}

void BM_WorldStep(benchmark::State& state) {
    World w(7);
    GameObject& path = make_path(w, 200, 2000);
    for (int i = 0; i < 200; ++i)
        make_carrier(w, path, "traffic_" + std::to_string(i), 40.0f + float(i % 50));

    hoMove& pm = make_carrier(w, path, "player_carrier", 60);
    GameObject& bike = w.create_object("bike", &pm.game_object());
    bike.set_tag("Player");
    GameObject& body = w.create_object("body", &bike);
    GameObject& cam = w.create_object("cam_follow", &bike);
    cam.set_tag("Cam_follow");
    auto& psb = bike.add_component<player_speed_and_bend>();
    psb.player_homove_parent = &pm.game_object();
    psb.rotation_obj = &body;
    psb.straight_speed = 150;
    psb.turn_speed = 80;
    w.finish_setup();

    // Settle until every carrier has come round once (the slowest laps in about 315 s), so
    // that the routine pools hold what a lap needs.
    for (int i = 0; i < 60 * 330; ++i) w.step(1.0 / 60);

    measure_steps(state, w);
    // Where the carriers are, so that a broken mover shows in the report.
    state.counters["player_point"] = double(pm.currentPoint);
    state.counters["player_speed"] = double(pm.speed);
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The shipped levels; a level that cannot be read skips the case with the reader's message.
bool shipped_levels(benchmark::State& state, LevelList& levels) {
    std::string error;
    if (SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// The race scene of level 1 as the game builds it (track, scenery, the full ride rig and its
// HUD), plus the same 200 carriers on its path.
void BM_WorldStepRaceScene(benchmark::State& state) {
    LevelList levels;
    if (!shipped_levels(state, levels)) return;
    World w(7);
    w.store().set_int("play_help_boost_motion", 1);
    w.store().set_int("play_help_slow_motion", 1);
    SceneCatalog::register_scenes(w, levels);
    if (!w.load_scene_now("Level_1")) {
        state.SkipWithError("no Level_1");
        return;
    }
    const RaceRig* rig = w.statics<ActiveRace>().live();
    if (!rig || !rig->path) {
        state.SkipWithError("no race rig");
        return;
    }
    for (int i = 0; i < 200; ++i)
        make_carrier(w, *rig->path, "traffic_" + std::to_string(i), 40.0f + float(i % 50));
    w.finish_setup();
    for (int i = 0; i < 1200; ++i) w.step(1.0 / 60);

    measure_steps(state, w);
}
BENCHMARK(BM_WorldStepRaceScene)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The race scene of level 1 with every traffic lane filled: 10 vehicles per lane on their
// own movers, each trailing its carrier, steering and leaning by its waypoints.
void BM_WorldStepRaceTraffic(benchmark::State& state) {
    LevelList levels;
    if (!shipped_levels(state, levels)) return;
    const int per_lane = int(state.range(0));
    for (auto& l : levels) {
        if (l->number != 1) continue;
        auto full = std::make_shared<LevelSettings>(*l);
        full->traffic.vehicles_per_lane = {per_lane, per_lane, per_lane};
        full->traffic.spacing = std::max(1, int(full->waypoints.size()) / std::max(1, per_lane));
        l = full;
    }
    World w(7);
    w.store().set_int("play_help_boost_motion", 1);
    w.store().set_int("play_help_slow_motion", 1);
    SceneCatalog::register_scenes(w, levels);
    if (!w.load_scene_now("Level_1")) {
        state.SkipWithError("no Level_1");
        return;
    }
    // Settle for two minutes of racing, long enough for every carrier to come round.
    for (int i = 0; i < 60 * 120; ++i) w.step(1.0 / 60);
    int vehicles = 0;
    for (const Component* c : w.components())
        if (c && dynamic_cast<const iMove*>(c)) ++vehicles;
    measure_steps(state, w);
    state.counters["vehicles"] = double(vehicles);
}
BENCHMARK(BM_WorldStepRaceTraffic)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The race scene of level 1 in full: every traffic lane filled and every pickup spawner
// placing a copy every second or two, so that more than 30 vehicles and 60 pickups are on the
// road. The rider neither crashes nor runs dry (its contact handler is off and its tank is
// topped up) and the race has laps enough, so it runs on. Times the frames, then counts the heap
// allocations of frames that place a pickup and of frames that place none.
void BM_WorldStepRaceFull(benchmark::State& state) {
    LevelList levels;
    if (!shipped_levels(state, levels)) return;
    for (auto& l : levels) {
        if (l->number != 1) continue;
        auto full = std::make_shared<LevelSettings>(*l);
        full->laps = 1000;
        full->traffic.vehicles_per_lane = {11, 11, 11};
        full->traffic.spacing = std::max(1, int(full->waypoints.size()) / 11);
        SpawnerSettings& sp = full->spawners;
        // Each lap shortens their intervals by 2 seconds.
        sp.checkpoints = {1000000, 30};
        sp.cash = {1000000, 30};
        sp.stars = {true, 1000000, 1, 3, 1.5f};
        for (IntervalSpawner* t : {&sp.shields, &sp.health, &sp.boost, &sp.slow_motion})
            *t = {true, 0, 1, 3, 2};  // every 1 or 2 seconds
        sp.generators.clear();
        for (int i = 0; i < 9; ++i) sp.generators.push_back({"fuel", {true, 0, 1, 3, 2}});
        l = full;
    }
    World w(7);
    w.store().set_int("play_help_boost_motion", 1);
    w.store().set_int("play_help_slow_motion", 1);
    SceneCatalog::register_scenes(w, levels);
    if (!w.load_scene_now("Level_1")) {
        state.SkipWithError("no Level_1");
        return;
    }
    const RaceRig* rig = w.statics<ActiveRace>().live();
    colission* contacts = rig && rig->bike ? rig->bike->get_component<colission>() : nullptr;
    fueling* tank = rig && rig->bike_parent ? rig->bike_parent->get_component<fueling>() : nullptr;
    if (!contacts || !tank) {
        state.SkipWithError("no race rig");
        return;
    }
    contacts->set_enabled(false);
    auto step = [&] {
        tank->fuel_amount = 1;
        w.step(1.0 / 60);
    };
    // The intro, then 40 seconds of racing: the road fills.
    for (int i = 0; i < 60 * 45; ++i) step();

    uint64_t frames = 0;
    uint64_t before = bench::allocation_count();
    for (auto _ : state) {
        step();
        ++frames;
    }
    uint64_t allocs = bench::allocation_count() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);

    int vehicles = 0, pickups = 0;
    for (const Component* c : w.components()) {
        if (c && dynamic_cast<const iMove*>(c)) ++vehicles;
        if (c && c->is_active_and_enabled() && dynamic_cast<const crossed_by_player*>(c)) ++pickups;
    }
    state.counters["vehicles"] = double(vehicles);
    state.counters["live_pickups"] = double(pickups);

    // Ten seconds more, frame by frame: what frames that place pickups allocate.
    uint64_t spawn_allocs = 0, quiet_allocs = 0, spawn_frames = 0, quiet_frames = 0;
    w.events().set_enabled(true);
    bench::arm_allocation_trace();
    for (int i = 0; i < 600; ++i) {
        w.events().clear();
        uint64_t a = bench::allocation_count();
        step();
        uint64_t used = bench::allocation_count() - a;
        if (w.events().lines().find("\"type\":\"spawn\"") != std::string::npos) {
            spawn_allocs += used;
            ++spawn_frames;
        } else {
            quiet_allocs += used;
            ++quiet_frames;
        }
    }
    w.events().set_enabled(false);
    state.counters["spawn_frames"] = double(spawn_frames);
    state.counters["allocs_per_spawn_frame"] =
        spawn_frames ? double(spawn_allocs) / double(spawn_frames) : 0;
    state.counters["allocs_per_quiet_frame"] =
        quiet_frames ? double(quiet_allocs) / double(quiet_frames) : 0;
    state.counters["player_speed"] =
        double(rig->carrier ? rig->carrier->get_component<hoMove>()->speed : 0);
    if (auto* p = rig->bike->get_component<player_speed_and_bend>())
        state.counters["player_state"] = double(int(p->current_state));
    state.counters["time_scale"] = w.clock().time_scale();
    state.counters["game_time"] = w.clock().time();
}
// A minute of racing: the rider gains speed with each lap, so a longer run is another race.
BENCHMARK(BM_WorldStepRaceFull)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// A component with no hooks of its own.
class Prop : public Component {};

// Unloads a scene of N objects (roots of 16 objects each, every one with a mesh renderer and
// a second component), the cost of leaving a large level. Colliders are left out: the contact
// system registers and drops each with a scan of all of them.
void BM_SceneUnload(benchmark::State& state) {
    const int n = int(state.range(0));
    World w(7);
    w.scenes().add("big", [n](World& x) {
        for (int made = 0; made < n;) {
            GameObject& root = x.create_object("block");
            root.add_component<MeshRenderer>();
            ++made;
            for (int k = 1; k < 16 && made < n; ++k, ++made) {
                GameObject& o = x.create_object("part", &root);
                o.add_component<MeshRenderer>();
                o.add_component<Prop>();
            }
        }
    });
    w.scenes().add("empty", [](World&) {});
    for (auto _ : state) {
        state.PauseTiming();
        w.load_scene_now("big");
        state.ResumeTiming();
        w.load_scene_now("empty");
    }
    state.counters["objects"] = double(n);
}
BENCHMARK(BM_SceneUnload)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// ---- Scene loads and unloads ----

// Loads the race scene of level 1 as a run starts it (track, scenery, rig, HUD, traffic,
// pickups and their templates); the unload of the scene before it is not timed.
void BM_SceneLoadRace(benchmark::State& state) {
    LevelList levels;
    if (!shipped_levels(state, levels)) return;
    World w(7);
    SceneCatalog::register_scenes(w, levels);
    w.scenes().add("empty", [](World&) {});
    uint64_t allocs = 0;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.load_scene_now("empty");
        uint64_t before = bench::allocation_count();
        state.ResumeTiming();
        w.load_scene_now("Level_1");
        state.PauseTiming();
        allocs += bench::allocation_count() - before;
        objects = w.objects().size();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["allocs_per_load"] =
        double(allocs) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SceneLoadRace)->Unit(benchmark::kMillisecond);

// Unloads the race scene of level 1 (the load before it is not timed).
void BM_SceneUnloadRace(benchmark::State& state) {
    LevelList levels;
    if (!shipped_levels(state, levels)) return;
    World w(7);
    SceneCatalog::register_scenes(w, levels);
    w.scenes().add("empty", [](World&) {});
    for (auto _ : state) {
        state.PauseTiming();
        w.load_scene_now("Level_1");
        state.ResumeTiming();
        w.load_scene_now("empty");
    }
}
BENCHMARK(BM_SceneUnloadRace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
