// One world step of a scene with the bike's trigger and 120 turned boxes along three lanes
// (traffic bodies and pickups), of which a few touch the bike at any time.

#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "common/box_collider.hpp"
#include "common/world.hpp"

namespace {

using namespace skv;

// Slides every box backwards along its lane and wraps it round, so contacts begin and end.
class Drift : public Component {
  public:
    void update() override {
        Vec3 p = game_object().local_position();
        p.z -= 2.0f;
        if (p.z < -300) p.z += 600;
        game_object().set_local_position(p);
    }
};

void BM_ContactStep(benchmark::State& state) {
    World w(3);
    GameObject& road = w.create_object("road");
    road.set_euler({0, 45, 0});
    GameObject& bike = w.create_object("bike", &road);
    bike.set_tag("Player");
    auto& box = bike.add_component<BoxCollider>();
    box.size = {2, 3, 4};
    const float lanes[3] = {-14.5f, 0, 14.5f};
    for (int i = 0; i < 120; ++i) {
        GameObject& o = w.create_object("box", &road);
        o.set_local_position({lanes[i % 3], 0, -300.0f + 5.0f * float(i)});
        o.set_local_euler({0, float(i % 7) * 3.0f, 0});
        auto& c = o.add_component<BoxCollider>();
        c.size = {4, 3, 10};
        c.is_trigger = false;
        o.add_component<Drift>();
    }
    w.finish_setup();
    for (int i = 0; i < 600; ++i) w.step(1.0 / 60);
    uint64_t frames = 0;
    bench::arm_allocation_trace();
    uint64_t before = bench::allocation_count();
    for (auto _ : state) {
        w.step(1.0 / 60);
        ++frames;
    }
    uint64_t allocs = bench::allocation_count() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_ContactStep);

}  // namespace

BENCHMARK_MAIN();
