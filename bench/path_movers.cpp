// Many path movers on one closed curved path: the heap each mover takes and one world step,
// at 200, 2,000 and 20,000 movers on 200 waypoints (and 2,000 on 50, to show that a mover's
// heap does not grow with the path).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <string>

#include "alloc_counter.hpp"
#include "common/world.hpp"
#include "ride/path_mover.hpp"
#include "ride/waypoint_path.hpp"

namespace {

using namespace skv;

size_t heap_in_use() {
    return mallinfo2().uordblks;
}

void BM_PathMovers(benchmark::State& state) {
    const int movers = int(state.range(0));
    const int waypoints = int(state.range(1));
    World w(7);
    GameObject& root = w.create_object("path");
    auto& pm = root.add_component<PathManager>();
    for (int i = 0; i < waypoints; ++i) {
        float a = 2 * kPi * float(i) / float(waypoints);
        GameObject& wp = w.create_object("Waypoint", &root);
        wp.set_position({2000 * std::sin(a), 0, 2000 * std::cos(a)});
        pm.waypoints.emplace_back(&wp);
    }
    w.finish_setup();
    w.step(1.0 / 60);

    // The heap of the movers themselves: their objects, components, routines and tweens.
    const size_t before = heap_in_use();
    for (int i = 0; i < movers; ++i) {
        GameObject& c = w.create_object("carrier");
        auto& m = c.add_component<hoMove>();
        m.pathContainer = &pm;
        m.onStart = true;
        m.closePath = true;
        m.orientToPath = true;
        m.speed = 40.0f + float(i % 50);
    }
    w.finish_setup();
    w.step(1.0 / 60);
    const size_t after = heap_in_use();
    for (int i = 0; i < 120; ++i) w.step(1.0 / 60);

    uint64_t frames = 0;
    uint64_t allocs_before = bench::allocation_count();
    for (auto _ : state) {
        w.step(1.0 / 60);
        ++frames;
    }
    state.SetItemsProcessed(int64_t(frames) * movers);
    state.counters["movers"] = double(movers);
    state.counters["waypoints"] = double(waypoints);
    state.counters["heap_bytes_per_mover"] = double(after - before) / double(movers);
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - allocs_before) / double(frames ? frames : 1);
}
BENCHMARK(BM_PathMovers)
    ->Args({200, 200})
    ->Args({2000, 200})
    ->Args({20000, 200})
    ->Args({2000, 50})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
