/*
 * Checks the counting of overtakes by moving the player along a standing vehicle's axis, one frame
 * per position. Road builds the scene with the player 10 units behind, and at() moves the player.
 * Results are read from the counts the vehicles share, the stored score, the calls to sent_ahead
 * and the points label. An overtake needs the player behind first and then in front, both within
 * reach.
 */
#include <gtest/gtest.h>

#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"
#include "track/overtake_counter.hpp"

namespace skv {
namespace {

// Stands in for the vehicle's follower: counts the calls to send it ahead.
class sent_ahead : public Component {
  public:
    int calls = 0;
    void set_imove_obj_forwrd() { ++calls; }
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&sent_ahead::set_imove_obj_forwrd>("set_imove_obj_forwrd")};
        return table;
    }
};

// A vehicle facing +z at the origin, the player somewhere on its axis.
struct Road {
    World w;
    GameObject& player = w.create_object("player");
    GameObject& vehicle = w.create_object("vehicle");
    GameObject& label = w.create_object("points");
    sent_ahead& ahead = vehicle.add_component<sent_ahead>();
    UiText& text = label.add_component<UiText>();

    explicit Road(int play_help = 1) {
        // The component is handed no references; both objects carry their tags before it is added.
        player.set_tag("Player");
        label.set_tag("score");
        w.store().set_int(keys::Score, 100);
        w.store().set_int(keys::play_help, play_help);
        player.set_position({3, 0, -10});
        vehicle.add_component<set_forward_if_crossed_by_player>();
        w.finish_setup();
        test::run_frames(w, 1);
    }
    void at(float z) {
        player.set_position({3, 0, z});
        test::run_frames(w, 1);
    }
    int crossed() { return set_forward_if_crossed_by_player::shared(w).vehicle_crossed; }
};

TEST(set_forward_if_crossed_by_player, PaysOncePerPassAndAgainAfterFallingBehind) {
    Road r;
    r.at(-5);
    EXPECT_EQ(r.crossed(), 0) << "behind the vehicle";
    for (float z : {2.f, 5.f, 12.f, 20.f}) r.at(z);
    EXPECT_EQ(r.crossed(), 1) << "in front the whole time: one overtake";
    EXPECT_EQ(r.ahead.calls, 1);
    // One overtake adds 80 to the stored score of 100 and 10 to the shared one, so the three
    // further down give 340 and 30.
    EXPECT_EQ(r.w.store().get_int(keys::Score, 0), 180);
    // Beyond 25 units nothing changes, behind or in front.
    r.at(-30);
    r.at(30);
    EXPECT_EQ(r.crossed(), 1);
    // Behind within reach re-arms it, in front again counts again.
    r.at(-4);
    r.at(4);
    r.at(-4);
    r.at(4);
    EXPECT_EQ(r.crossed(), 3);
    EXPECT_EQ(set_forward_if_crossed_by_player::shared(r.w).score, 30);
    EXPECT_EQ(r.w.store().get_int(keys::Score, 0), 100 + 240);
    EXPECT_EQ(r.ahead.calls, 3);
}

TEST(set_forward_if_crossed_by_player, ThePointsLabelIsWrittenOnceFound) {
    struct Case {
        int play_help;
        int wait_frames;  // before "abc" runs
    };
    // With play_help 1 the label must be found within 6 seconds, with 0 within 20.
    for (Case c : {Case{1, 6 * 60}, Case{0, 20 * 60}}) {
        Road r(c.play_help);
        r.text.text = "-";
        r.at(-4);
        r.at(4);
        EXPECT_EQ(r.text.text, "-") << "counted but not shown before the label is found";
        test::run_frames(r.w, c.wait_frames);
        r.at(-4);
        r.at(4);
        EXPECT_EQ(r.crossed(), 2);
        // Two overtakes at 10 points make 20, so the one made before the label was found is
        // included.
        EXPECT_EQ(r.text.text, "20") << "play_help " << c.play_help;
    }
}

TEST(set_forward_if_crossed_by_player, AVehicleComingUpBehindAStoppedPlayerCountsAtOnce) {
    Road r;
    // The constructor's frame at -10 has armed the vehicle. At 24 ahead and 3 to the side the
    // distance is about 24.2, still under 25, so this single frame counts.
    r.at(24);  // the player stands 24 units ahead of the vehicle's nose
    EXPECT_EQ(r.crossed(), 1);
}

TEST(set_forward_if_crossed_by_player, EveryVehicleClearsTheCountsAsTheRaceStarts) {
    Road r;
    r.at(-4);
    r.at(4);
    ASSERT_EQ(r.crossed(), 1);
    GameObject& second = r.w.create_object("vehicle 2");
    // At 500 units the second vehicle is too far off to count the player itself; its start alone
    // must bring the shared counts to 0.
    second.set_position({0, 0, 500});
    second.add_component<set_forward_if_crossed_by_player>();
    r.w.finish_setup();
    test::run_frames(r.w, 1);
    EXPECT_EQ(r.crossed(), 0);
    EXPECT_EQ(set_forward_if_crossed_by_player::shared(r.w).score, 0);
}

}  // namespace
}  // namespace skv
