/*
 * Checks how play_animations ends a race: it compares the collected checkpoints and stars with the
 * numbers required, fills in the labels and calls one of four outcomes on the controller. Finish
 * builds the scene with real spawners whose counts are set by hand, and the outcomes recorder
 * takes the controller's place. Some tests call check_constraint directly, while others start a
 * rider clip and count frames, at 60 a second, until the clip's length has passed.
 */
#include "race_flow/rider_animations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "support/scene_fixtures.hpp"
#include "track/checkpoint_spawner.hpp"
#include "track/star_spawner.hpp"

namespace skv {
namespace {

// Stands in for the race controller on "Canvas handler": records the outcomes called.
class outcomes : public Component {
  public:
    // Kept as a list, not a flag, so that a second or an extra call fails the comparison.
    std::vector<std::string> calls;
    void complete() { calls.emplace_back("level_complete"); }
    void no_stars() { calls.emplace_back("level_complete_without_stars_obj"); }
    void no_checkpoints() { calls.emplace_back("level_complete_without_checkpoint_obj"); }
    void neither() { calls.emplace_back("level_complete_without_both_obj"); }
    // The tests compare against these names, and each recorder adds the same name it is registered
    // under.
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&outcomes::complete>("level_complete"),
            op<&outcomes::no_stars>("level_complete_without_stars_obj"),
            op<&outcomes::no_checkpoints>("level_complete_without_checkpoint_obj"),
            op<&outcomes::neither>("level_complete_without_both_obj"),
        };
        return table;
    }
};

// The object names matter as well as the components: the recorder sits on "Canvas handler" and the
// popup labels are told apart by name.
struct Finish {
    World w;
    outcomes& controller = w.create_object("Canvas handler").add_component<outcomes>();
    create_check_point& cp =
        w.create_object("create_check_point").add_component<create_check_point>();
    Stars_handler& st = w.create_object("Stars").add_component<Stars_handler>();
    GameObject& bike = w.create_object("bike");
    GameObject& rider = w.create_object("heavy", &bike);
    play_animations& end = bike.add_component<play_animations>();
    UiText* labels[4];
    UiText* popup[4];

    // The arguments come as collected, placed, required, first for checkpoints and then for stars.
    // Placed and required are separate numbers, so a race can be won without collecting all that
    // was placed.
    Finish(int cp_got, int cp_placed, int cp_needed, int st_got, int st_placed, int st_needed) {
        cp.Total_checkpoint = cp_placed;
        cp.check_point_for_lap = cp_needed;
        st.total_stars = st_placed;
        st.stars_for_this_lap = st_needed;
        // Spawners that place nothing: the counts are set by hand.
        cp.set_enabled(false);
        st.set_enabled(false);
        // The collected counts go up through the same methods a pickup would use, not by writing
        // the fields.
        for (int i = 0; i < cp_got; ++i) cp.got_Check_point();
        for (int i = 0; i < st_got; ++i) st.got_Star();
        Animation& a = rider.add_component<Animation>();
        // The clip lengths set the timings tested below: 1.5 s is 90 frames and 1.2 s is 72.
        a.add_clip("stop_run", 1.5f, false);
        a.add_clip("waving_hand", 1.2f, false);
        a.add_clip("slow_run", 1.0f, true);
        end.anim_obj = &rider;
        // The order must match the labels assigned below and the expect array in the label test,
        // since all are indexed alike.
        const char* names[4] = {"stars", "totalStars", "checkPoints", "totalCheckPoints"};
        for (int i = 0; i < 4; ++i) {
            labels[i] = &w.create_object("label").add_component<UiText>();
            GameObject& p = w.create_object(names[i]);
            popup[i] = &p.add_component<UiText>();
            p.set_active(false);  // the popup is hidden until the controller opens it
        }
        end.star_collected_text = labels[0];
        end.total_star_text = labels[1];
        end.checkbox_collected_text = labels[2];
        end.total_checkbox_text = labels[3];
        w.finish_setup();
        // One frame lets the components start before a test calls them.
        test::run_frames(w, 1);
    }
};

TEST(play_animations, TheObjectivesPickOneOfFourOutcomes) {
    struct Case {
        int cp_got, cp_needed, st_got, st_needed;
        const char* outcome;
    };
    // Reaching the number is enough and a surplus is fine: 5 of 4 checkpoints passes and 7 of 8
    // stars fails, which gives the outcome without stars. The first row passes with 4 of 6 placed,
    // so the comparison is with the required number.
    for (Case c :
         {Case{4, 4, 8, 8, "level_complete"}, Case{5, 4, 7, 8, "level_complete_without_stars_obj"},
          Case{3, 4, 9, 8, "level_complete_without_checkpoint_obj"},
          Case{0, 4, 0, 8, "level_complete_without_both_obj"}}) {
        Finish f(c.cp_got, 6, c.cp_needed, c.st_got, 12, c.st_needed);
        f.end.check_constraint();
        EXPECT_EQ(f.controller.calls, std::vector<std::string>{c.outcome}) << c.outcome;
        // The static function takes the checkpoint result first and the star result second;
        // swapping them would exchange the two middle outcomes.
        EXPECT_EQ(play_animations::outcome(c.cp_got >= c.cp_needed, c.st_got >= c.st_needed),
                  c.outcome);
    }
}

TEST(play_animations, LabelsShowCollectedAgainstRequired) {
    // 4 of 5 checkpoints with 4 required, 2 of 3 stars with 3 required.
    Finish f(4, 5, 4, 2, 3, 3);
    f.end.check_constraint();
    EXPECT_EQ(f.controller.calls, std::vector<std::string>{"level_complete_without_stars_obj"});
    // Checkpoints show which total is meant: 5 are placed and 4 required, and the label reads "/
    // 4".
    const char* expect[4] = {"2", "/ 3", "4", "/ 4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.labels[i]->text, expect[i]) << i;
        // The popup labels are on inactive objects at this point, so the text has to reach them
        // before the popup is opened.
        EXPECT_EQ(f.popup[i]->text, expect[i]) << "popup label " << i;
    }
}

TEST(play_animations, TheCheckRunsOnceAStopRunLengthAfterTheBikeStops) {
    Finish f(4, 6, 4, 8, 12, 8);
    f.end.race_over_anim();
    f.end.race_over_anim();  // asked twice: still one check
    auto* a = f.rider.get_component<Animation>();
    EXPECT_EQ(a->current(), "stop_run");
    // 89 frames are just short of the 90 in 1.5 s, and the two further frames cross it, so the
    // check is held to within a frame or so.
    test::run_frames(f.w, 89);
    EXPECT_TRUE(f.controller.calls.empty()) << "stop_run lasts 1.5 s";
    test::run_frames(f.w, 2);
    EXPECT_EQ(f.controller.calls, std::vector<std::string>{"level_complete"});
    // Five more seconds would bring out a second check left waiting by the repeated call.
    test::run_frames(f.w, 300);
    EXPECT_EQ(f.controller.calls.size(), 1u);
}

TEST(play_animations, AWaveGoesBackToRidingAfterItsLength) {
    Finish f(0, 6, 4, 0, 12, 8);
    auto* a = f.rider.get_component<Animation>();
    f.end.wave();
    EXPECT_EQ(a->current(), "waving_hand");
    // 71 frames are one short of the 72 in the 1.2 s wave; two more carry it past the end.
    test::run_frames(f.w, 71);
    EXPECT_EQ(a->current(), "waving_hand");
    test::run_frames(f.w, 2);
    EXPECT_EQ(a->current(), "slow_run");
    // A wave must not lead to the finish check, even though it also waits for a clip to end.
    EXPECT_TRUE(f.controller.calls.empty());
}

}  // namespace
}  // namespace skv
