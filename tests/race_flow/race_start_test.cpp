/*
 * Drives random_anim_at_start through a race start in a small built-up world and checks, at chosen
 * seconds of game time, which panels, calls and flags have changed. Start assembles the objects
 * and wires them to the component, until() advances the clock, and the tests read the results from
 * the scene and from start_calls. The saved play_help value selects between the two timelines
 * tested: 0 brings up the help before the start panel, 1 skips it. The world's seed drives the
 * choice of camera move, so the tests either accept any of the three moves or loop over seeds.
 */
#include "race_flow/race_start.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/animation.hpp"
#include "common/box_collider.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "support/scene_fixtures.hpp"

namespace skv {
namespace {

// Stands in for the contact handler and the audio: records what the start asks of them.
class start_calls : public Component {
  public:
    int health_bar = 0;
    // Starts at -1 so that a recorded clip 1 can be told from no call at all.
    int commentary = -1;
    void get_health_bar() { ++health_bar; }
    void play_game_play_commentry(int clip) { commentary = clip; }
    // Pairs the method names with the recorders, so the calls can arrive by name without the
    // caller knowing this type. The table is static because it has to outlive the call that
    // returns it.
    OpTable ops() const override {
        static constexpr OpEntry table[] = {
            op<&start_calls::get_health_bar>("get_health_bar"),
            op<&start_calls::play_game_play_commentry>("play_game_play_commentry"),
        };
        return table;
    }
};

// The members are initialised in the order they are declared: the world comes first because the
// references below it are made from it, and the bike comes before Cam_follow, which takes it as
// parent.
struct Start {
    World w;
    GameObject& bike = w.create_object("bike");
    BoxCollider& box = bike.add_component<BoxCollider>();
    // The same recorder type sits on two objects: the health bar count is read from this one and
    // the commentary clip from the one on Sound.
    start_calls& bike_calls = bike.add_component<start_calls>();
    GameObject& cam_follow = w.create_object("Cam_follow", &bike);
    Animation& anim = cam_follow.add_component<Animation>();
    GameObject& sound = w.create_object("Sound");
    start_calls& sound_calls = sound.add_component<start_calls>();
    GameObject& start_panel = w.create_object("Start_cat");
    GameObject& help = w.create_object("help_cat");
    GameObject& page = w.create_object("help_start", &help);
    random_anim_at_start* start = nullptr;

    explicit Start(int play_help, uint64_t seed = 1) : w(seed) {
        // Saved before the component is added and before the first frame, so the start finds the
        // value in place.
        w.store().set_int(keys::play_help, play_help);
        anim.add_clip("cam_anim_start", 3, false);
        anim.add_clip("cam_anim_start_2", 3, false);
        anim.add_clip("cam_anim_start_3", 3, false);
        anim.add_clip("cam_anim_lap_complete", 2, false);
        anim.add_clip("cam_anim_lap_complete_2", 2, false);
        anim.add_clip("cam_anim_lap_complete_3", 2, false);
        // The panels begin hidden, so a panel found active later was opened during the start.
        start_panel.set_active(false);
        help.set_active(false);
        page.set_active(false);
        start = &cam_follow.add_component<random_anim_at_start>();
        start->total_anim = 3;
        start->Start_cat = &start_panel;
        start->help_cat = &help;
        start->help_nested_cat.emplace_back(&page);
        start->level_1_sound = &sound;
        // Comes after the fields are filled in, because the component needs its clip count and
        // panels before it runs.
        w.finish_setup();
    }
    // Steps to the given second of game time.
    void until(double t) {
        test::run_until(
            w, [&] { return w.clock().time() >= t; }, 60 * 60);
    }
};

TEST(random_anim_at_start, AFreshInstallShowsTheHelpThenTheStartPanelThenArms) {
    Start s(0);
    s.until(0.05);
    EXPECT_FALSE(s.box.is_trigger) << "nothing reaches the bike while the start runs";
    // The first 14 characters are exactly "cam_anim_start", which all three start moves share, so
    // the check holds whichever one the seed picks.
    EXPECT_EQ(s.anim.current().substr(0, 14), "cam_anim_start");
    s.until(1.98);
    EXPECT_FALSE(s.help.active_self());
    s.until(2.05);  // one second before the 3 s move ends
    EXPECT_TRUE(s.help.active_self());
    EXPECT_TRUE(s.page.active_self());
    // Showing the help also saves 1, the value with which the next test goes straight to the start
    // panel.
    EXPECT_EQ(s.w.store().get_int(keys::play_help, 0), 1);
    s.until(5.95);
    EXPECT_FALSE(s.start_panel.active_self());
    s.until(6.1);  // 4 seconds of help
    EXPECT_FALSE(s.help.active_self());
    EXPECT_FALSE(s.page.active_self());
    EXPECT_TRUE(s.start_panel.active_self());
    EXPECT_EQ(s.sound_calls.commentary, 1);
    EXPECT_FALSE(s.box.is_trigger);
    EXPECT_EQ(s.bike_calls.health_bar, 0);
    s.until(6.4);
    // The bike is armed a moment after the panel opens at about 6 s: still off at 6.1, on by 6.4,
    // with exactly one health bar request by then.
    EXPECT_TRUE(s.box.is_trigger);
    EXPECT_EQ(s.bike_calls.health_bar, 1);
}

TEST(random_anim_at_start, ALaterRaceGoesStraightToTheStartPanel) {
    Start s(1);
    s.until(2.98);
    EXPECT_FALSE(s.start_panel.active_self());
    // Without help the panel waits for the whole 3 s move, and arming follows between 3.2 and 3.35
    // s.
    s.until(3.05);
    EXPECT_TRUE(s.start_panel.active_self());
    EXPECT_FALSE(s.help.active_self()) << "no help on a later race";
    s.until(3.2);
    EXPECT_FALSE(s.box.is_trigger);
    s.until(3.35);
    EXPECT_TRUE(s.box.is_trigger);
}

TEST(random_anim_at_start, StartAndLapMovesAreDrawnAmongTheirClips) {
    std::set<std::string> starts;
    std::set<std::string> laps;
    // Each seed builds a new world and draws one start and one lap move. Forty draws over three
    // clips make it very unlikely that an even pick misses one, and fixed seeds keep the result
    // the same from run to run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Start s(1, seed);
        s.until(0.02);
        starts.insert(std::string(s.anim.current()));
        EXPECT_EQ(s.start->start_clips().size(), 3u);
        // Called at 0.02 s, while the 3 s start move is still playing, so the lap move has to
        // replace it at once.
        s.start->lap_complete_anim();
        laps.insert(std::string(s.anim.current()));
    }
    EXPECT_EQ(starts,
              (std::set<std::string>{"cam_anim_start", "cam_anim_start_2", "cam_anim_start_3"}));
    EXPECT_EQ(laps, (std::set<std::string>{"cam_anim_lap_complete", "cam_anim_lap_complete_2",
                                           "cam_anim_lap_complete_3"}));
}

TEST(random_anim_at_start, MoreStartMovesThanClipsPicksAmongTheClipsThereAre) {
    Start s(1);
    // Built with too large a count: the pick stays within the clips.
    World& w = s.w;
    // A second component in the same world, with its own Animation holding a single clip. Its
    // panels stay unset, and one frame is enough to see the pick.
    GameObject& other = w.create_object("other");
    Animation& a = other.add_component<Animation>();
    a.add_clip("only", 1, false);
    auto& r = other.add_component<random_anim_at_start>();
    r.total_anim = 5;
    w.finish_setup();
    test::run_frames(w, 1);
    EXPECT_EQ(a.current(), "only");
    // The list still has total_anim entries, 5, although one clip exists, so its size must not be
    // taken as the number of playable clips.
    EXPECT_EQ(r.start_clips().size(), 5u);
}

}  // namespace
}  // namespace skv
