#include "track/health_segments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// A bar of six segments with its burst effect, the step 10 down per lost point.
struct Bar {
    World w;
    deaactive_health_patch* bar = nullptr;
    std::vector<GameObject*> segments;
    GameObject* burst = nullptr;
    UiRect* rect = nullptr;

    Bar() {
        GameObject& root = w.create_object("health_bar_6");
        bar = &root.add_component<deaactive_health_patch>();
        for (int i = 0; i < 6; ++i) {
            GameObject& s = w.create_object("health_6_" + std::to_string(i + 1), &root);
            segments.push_back(&s);
            bar->patches.emplace_back(&s);
        }
        burst = &w.create_object("particles", &root);
        rect = &burst->add_component<UiRect>();
        rect->anchored_position = {12, -46};
        burst->set_active(false);
        bar->particles = burst;
        bar->move_particles_along_y = -10;
        w.finish_setup();
        run_frames(w, 1);
    }
    int shown() const {
        int n = 0;
        for (const GameObject* s : segments) n += s->active_self();
        return n;
    }
};

// A healed point at a full bar changes nothing: no segment, no count, no burst.
TEST(deaactive_health_patch, HealingAFullBarChangesNothing) {
    Bar b;
    b.bar->inc_health();
    EXPECT_EQ(b.shown(), 6);
    EXPECT_EQ(b.bar->hidden(), 0);
    EXPECT_FALSE(b.burst->active_self());
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, -46);
    // After a hit and a heal the bar is full again, and a further heal is again a no-op.
    b.bar->dec_health_by_one();
    b.bar->inc_health();
    b.bar->inc_health();
    EXPECT_EQ(b.shown(), 6);
    EXPECT_EQ(b.bar->hidden(), 0);
}

// Each lost point moves the burst down one step, when its show ends or when the next hit cuts
// it short; a heal does not move it back; a revive puts it back at -46 with every segment.
TEST(deaactive_health_patch, TheBurstMovesOncePerLostPointAndResetsToTheTop) {
    Bar b;
    b.bar->dec_health_by_one();
    EXPECT_TRUE(b.burst->active_self());
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, -46) << "moved when its show ends";
    b.bar->dec_health_by_one();  // cuts the first show short: one step
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, -56);
    run_frames(b.w, int(60 * (deaactive_health_patch::kParticleShow + 0.5f)));
    EXPECT_FALSE(b.burst->active_self());
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, -66) << "one step per lost point";
    run_frames(b.w, 60 * 4);
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, -66) << "no second move for the cut show";
    b.bar->inc_health();
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, -66);
    EXPECT_EQ(b.shown(), 5);
    b.bar->reset_health();
    EXPECT_EQ(b.shown(), 6);
    EXPECT_EQ(b.bar->hidden(), 0);
    EXPECT_FLOAT_EQ(b.rect->anchored_position.y, deaactive_health_patch::kParticleTop);
    EXPECT_FLOAT_EQ(b.rect->anchored_position.x, 12);
}

}  // namespace
}  // namespace skv::test
