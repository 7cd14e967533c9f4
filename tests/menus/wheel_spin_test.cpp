/*
 * Tests where the wheel stops and what that gives. The Wheel fixture places eight markers around a
 * wheel with the pointer above it, so turning the wheel chooses which marker is nearest. Prizes
 * are checked through the store and through text_probe, which records the message index it is
 * asked to type. A last test lets a spin run down and looks for a single prize event.
 */
#include "menus/wheel_spin.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/ui_image.hpp"
#include "common/world.hpp"
#include "menus/wheel_pointer.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// Counts typed prize messages.
class text_probe : public Component {
  public:
    // Stays at -1 until a message is asked for, which tells "none" from message 0.
    int typed = -1;
    void StartTyping(int index) { typed = index; }
    OpTable ops() const override {
        // Publishes StartTyping under its name, so it can be reached without the caller knowing
        // this class.
        static constexpr OpEntry table[] = {op<&text_probe::StartTyping>("StartTyping")};
        return table;
    }
};

// A wheel of radius 5 with its eight markers, marker i at 45 * i degrees clockwise from
// the pointer at the top.
struct Wheel {
    World w;
    GameObject& wheel = w.create_object("wheel");
    GameObject& pointer = w.create_object("pointer");
    GameObject& text = w.create_object("win_text");
    UiImage& overlay = w.create_object("overlay").add_component<UiImage>();
    rotate_wheel& rw = wheel.add_component<rotate_wheel>();
    daily_deals_wins& wins = pointer.add_component<daily_deals_wins>();
    text_probe& typed = text.add_component<text_probe>();

    Wheel() {
        // One unit above marker 0, which stands at (0, 5) when the wheel is not turned.
        pointer.set_position({0, 6, 0});
        for (int i = 0; i < 8; ++i) {
            GameObject& m = w.create_object("marker_" + std::to_string(i), &wheel);
            float a = float(i) * 45 * 3.14159265f / 180;
            // Sine for x and cosine for y make the angle run clockwise from the top: marker 2 is
            // at 90 degrees, which is (5, 0), on the right.
            m.set_local_position({5 * std::sin(a), 5 * std::cos(a), 0});
            wins.objs.push_back(&m);
        }
        wins.win_text = &text;
        rw.daily_deal_win_obj = &pointer;
        rw.transparent_image = &overlay;
        w.finish_setup();
        run_frames(w, 1);
    }
    // Turns the wheel so that marker i stands under the pointer.
    void turn_to(int i) { wheel.set_local_euler({0, 0, float(i) * 45}); }
};

// Marker i under the pointer gives its row of the prize table, added at once.
TEST(DailyDealsWins, ThePrizeUnderThePointerLandsInTheStore) {
    struct Case {
        std::string key;
        int amount;
    };
    const Case table[] = {{"boost_motion", 1}, {"daily_deals_chances", 1}, {"slow_motion", 2},
                          {"Score", 500},      {"Revive_chance", 1},       {"boost_motion", 2},
                          {"Score", 750},      {"slow_motion", 1}};
    for (int i = 0; i < 8; ++i) {
        // A fresh world for each row, since keys such as Score occur twice in the table and their
        // amounts would add up.
        Wheel s;
        // Starting from 3 tells adding from overwriting: row 6 must leave Score at 753, not 750.
        s.w.store().set_int(table[i].key, 3);
        s.turn_to(i);
        s.wins.find_out_daily_deal_wins();
        SCOPED_TRACE(i);
        EXPECT_EQ(s.wins.nearest_marker(), i);
        EXPECT_EQ(s.w.store().get_int(table[i].key, 0), 3 + table[i].amount);
        EXPECT_EQ(s.typed.typed, i);
    }
    // Index 8 is one past the last row and gives an amount of 0.
    EXPECT_EQ(daily_deals_wins::prize(8).amount, 0);
}

TEST(DailyDealsWins, NoMarkerNearEnoughGivesTheFirst) {
    Wheel s;
    s.pointer.set_position({5000, 0, 0});
    EXPECT_EQ(s.wins.nearest_marker(), 0);
}

TEST(RotateWheel, SpeedDecaysToRestAndThePrizeIsGivenOnce) {
    Wheel s;
    s.w.events().set_enabled(true);
    s.rw.activate_transparent_image(-300);
    EXPECT_TRUE(s.overlay.game_object().active_self());
    s.rw.rotation = -300;
    run_frames(s.w, 2);
    EXPECT_TRUE(s.rw.turning());
    EXPECT_GT(s.rw.rotation, -300);
    EXPECT_LT(s.overlay.color.a, 0.05f) << "transparent at the start speed";
    // Two frames have already run, so a loss of 1.0 a frame leaves about 298 to go; the lower
    // bound of 290 allows some slack.
    int frames = run_until(
        s.w, [&] { return !s.rw.turning(); }, 1000);
    EXPECT_GE(frames, 290);  // 300 / 1.0 per frame at most
    EXPECT_LE(frames, 402);  // 300 / 0.75 per frame at least
    EXPECT_FLOAT_EQ(s.overlay.color.a, 1);
    // Extra frames at rest would show a prize given again.
    run_frames(s.w, 2);
    const std::string& ev = s.w.events().lines();
    size_t first = ev.find("\"type\":\"prize\"");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(ev.find("\"type\":\"prize\"", first + 1), std::string::npos);
    EXPECT_GE(s.typed.typed, 0);
    s.rw.de_activate_transparent_image();
    EXPECT_FALSE(s.overlay.game_object().active_self());
}

}  // namespace
}  // namespace skv::test
