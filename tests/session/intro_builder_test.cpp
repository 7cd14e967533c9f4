/*
 * Runs the shipped levels from scene load to the race start and checks what shows, what gets
 * logged and when the bike may move. Most tests build a RaceRun, which stores the player's
 * settings, registers the scenes and loads a level, and then step the world and query it by object
 * name. The world's ist_time flag, as it stands at a load, decides whether the intro plays. The
 * last two tests differ: one reads the simulation's event and trace files, the other watches the
 * start frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <string>

#include "common/animation.hpp"
#include "common/camera.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "race_flow/alpha_pulse.hpp"
#include "race_flow/intro_sequence.hpp"
#include "race_flow/intro_switch.hpp"
#include "ride/bike_dresser.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_control.hpp"
#include "ride/path_mover.hpp"
#include "scenes/active_race.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

const LevelList& shipped() {
    static LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// A returning player's race scene, loaded as at the start of a run.
struct RaceRun {
    World w;
    // The stored settings and the scenes must be in place before the load, and events are switched
    // on first so that those raised during loading are kept too.
    explicit RaceRun(int level, int bike = 0) {
        w.store().set_int("Player", bike);
        w.store().set_int("play_help_boost_motion", 1);
        w.store().set_int("play_help_slow_motion", 1);
        w.events().set_enabled(true);
        SceneCatalog::register_scenes(w, shipped());
        EXPECT_TRUE(w.load_scene_now("Level_" + std::to_string(level)));
    }
    // find_any also returns inactive objects, which game_play is until the intro ends and intro is
    // afterwards; find would pass over them.
    GameObject* game_play() const { return w.find_any("game_play"); }
    GameObject* intro() const { return w.find_any("intro"); }
    bool playing() const { return game_play() && game_play()->active_self(); }
};

TEST(IntroBuilder, EveryShippedLevelPlaysItsOwnIntroThenCountsDownIntoTheRace) {
    for (const auto& level : shipped()) {
        SCOPED_TRACE(level->name);
        RaceRun r(level->number);
        r.w.step(kFrame);
        ASSERT_NE(r.intro(), nullptr);
        EXPECT_TRUE(r.intro()->active_self());
        EXPECT_FALSE(r.playing());
        // The intro's camera is the one drawn, and its clips found every target.
        const Camera* first = nullptr;
        for (const Camera* c : r.w.all_of<Camera>())
            if (c->is_active_and_enabled()) {
                first = c;
                break;
            }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->game_object().name(), "intro_camera");
        for (const auto& l : r.w.log().lines())
            EXPECT_EQ(l.text.find("Animation on"), std::string::npos) << l.text;
        EXPECT_EQ(r.w.find("intro_title")->get_component<UiText>()->text, level->name);
        auto* anim = r.intro()->get_component<player_intro_anim>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->level_1_intro, level->intro.sequence == IntroSettings::Sequence::scripted);

        // The bike does not leave before the intro ends.
        const RaceRig* rig = r.w.statics<ActiveRace>().live();
        ASSERT_NE(rig, nullptr);
        Vec3 start = rig->carrier->position();
        int frames = run_until(
            r.w, [&] { return r.playing(); }, 60 * 12);
        EXPECT_LT(frames, 60 * 12);
        EXPECT_FALSE(r.intro()->active_self());
        EXPECT_EQ(rig->carrier->position(), start);
        // A reference and not a copy: the searches after the countdown need events logged after
        // this line.
        const std::string& ev = r.w.events().lines();
        EXPECT_NE(ev.find("\"type\":\"intro_start\""), std::string::npos);
        EXPECT_NE(ev.find("\"type\":\"intro_end\""), std::string::npos);

        // The countdown shows its images in order, the last one the start panel, and the race
        // runs from there.
        // The bike waits through the countdown.
        EXPECT_LT(run_until(
                      r.w, [&] { return r.w.find("count_1") != nullptr; }, 60 * 20),
                  60 * 20);
        EXPECT_EQ(rig->carrier->position(), start);
        EXPECT_LT(run_to_go(r.w), 60 * 5);
        run_frames(r.w, 60 * 4);
        size_t at = ev.find("intro_end");
        for (int i = 0; i < 4; ++i) {
            // at moves on to each match and the next search starts there, so images 0 to 3 and the
            // "go" after them must be logged in that order.
            at = ev.find("\"type\":\"countdown\",\"image\":" + std::to_string(i), at);
            ASSERT_NE(at, std::string::npos) << i;
        }
        EXPECT_NE(ev.find("\"type\":\"go\"", at), std::string::npos);
        EXPECT_EQ(r.w.find("count_go"), nullptr);  // the start panel is the one "GO!"
        EXPECT_EQ(r.w.find("count_3"), nullptr);
        EXPECT_EQ(r.w.find_any("fade_from_black")->active_self(), false);
        EXPECT_GT((rig->carrier->position() - start).length(), 50);
        // The lap line's edges throb.
        GameObject* glow = rig->lap_line->find("lap_edge_glow");
        ASSERT_NE(glow, nullptr);
        EXPECT_NE(glow->get_component<heartbeat_petrolground_edges>(), nullptr);
        EXPECT_LT(glow->get_component<MeshRenderer>()->material.color.a, 1);
    }
}

TEST(IntroBuilder, ARestartSkipsTheIntroAndEnterSkipsItInTheWindow) {
    RaceRun r(1);
    r.w.step(kFrame);
    ASSERT_FALSE(r.playing());
    r.w.input().press_confirm();
    run_frames(r.w, 2);
    EXPECT_TRUE(r.playing());
    EXPECT_NE(r.w.events().lines().find("intro_skip"), std::string::npos);
    // A restart loads the scene again with ist_time left false.
    r.w.events().clear();
    ASSERT_TRUE(r.w.load_scene_now("Level_1"));
    r.w.step(kFrame);
    EXPECT_TRUE(r.playing());
    EXPECT_FALSE(r.intro()->active_self());
    // The log was cleared before the reload; otherwise the first run's intro_start would be found
    // here.
    EXPECT_EQ(r.w.events().lines().find("intro_start"), std::string::npos);
    // The race controller sets ist_time before the menu or the next level.
    handle_intro_and_play::ist_time(r.w) = true;
    // ist_time belongs to the world and survives a scene load, which is why the value set
    // beforehand governs this one.
    ASSERT_TRUE(r.w.load_scene_now("Level_2"));
    r.w.step(kFrame);
    EXPECT_FALSE(r.playing());
}

TEST(IntroBuilder, TheTouchThatSkipsTheIntroEndsThere) {
    for (SwipeDirection d : {SwipeDirection::up, SwipeDirection::right, SwipeDirection::left}) {
        SCOPED_TRACE(int(d));
        RaceRun r(1);
        // With a boost in store, an up swipe carried over from the intro could start one, so the
        // check on motion means something.
        r.w.store().set_int("boost_motion", 1);
        r.w.step(kFrame);
        ASSERT_FALSE(r.playing());
        r.w.input().queue_swipe(d);
        run_frames(r.w, 3);
        ASSERT_TRUE(r.playing());
        run_frames(r.w, 60 * 3);
        run_to_go(r.w);
        const swipe* lanes = r.w.find_component<swipe>();
        ASSERT_NE(lanes, nullptr);
        // Lane 2 is the middle one, at offset 0; the left swipe further down takes the bike to
        // lane 1.
        EXPECT_EQ(lanes->lane(), 2);
        EXPECT_EQ(lanes->target_offset(), 0);
        EXPECT_EQ(lanes->motion(), 0);
        // A new touch once the race runs is a swipe again.
        run_frames(r.w, 60);
        r.w.input().queue_swipe(SwipeDirection::left);
        run_frames(r.w, 3);
        EXPECT_EQ(lanes->lane(), 1);
    }
}

TEST(IntroBuilder, TheIntroRiderWearsTheChosenBikeAndLeavesTheFuelUseAlone) {
    RaceRun r(1, 3);
    r.w.step(kFrame);
    GameObject* rider = r.w.find("intro_rider");
    ASSERT_NE(rider, nullptr);
    auto* dress = rider->get_component<Handle_child_Behavior>();
    ASSERT_NE(dress, nullptr);
    EXPECT_TRUE(dress->at_intro);
    const auto* bike = rider->find("heavy_parnt/heavy/bike_crb")->get_component<MeshRenderer>();
    // Bike 3 wears bike_texture[2]: the index is one less than the bike's number. The null check
    // after it is needed because two missing textures would compare equal.
    EXPECT_EQ(bike->material.main_texture, dress->bike_texture[2]);
    EXPECT_NE(bike->material.main_texture, nullptr);
    EXPECT_EQ(rider->get_component<fueling>(), nullptr);
    // The race's own bike takes bike 3's fuel use once the game play starts.
    r.w.input().press_confirm();
    run_frames(r.w, 2);
    const RaceRig* rig = r.w.statics<ActiveRace>().live();
    EXPECT_FLOAT_EQ(rig->bike_parent->get_component<fueling>()->fuel_consuption, 0.015f);
}

TEST(IntroBuilder, ABoostTintsTheHudPanelGreenAndItsEndFadesIt) {
    RaceRun r(1);
    r.w.store().set_int("boost_motion", 1);
    // The constructor has already loaded the level with its intro. Clearing the flag and loading
    // again goes straight to the game play, with the boost now in the store.
    handle_intro_and_play::ist_time(r.w) = false;
    ASSERT_TRUE(r.w.load_scene_now("Level_1"));
    run_to_go(r.w);
    run_frames(r.w, 60);
    const UiImage* panel = r.w.find("speed_up_down_panel")->get_component<UiImage>();
    EXPECT_EQ(panel->color.a, 0);
    r.w.input().queue_swipe(SwipeDirection::up);
    run_frames(r.w, 10);
    ASSERT_FLOAT_EQ(r.w.clock().time_scale(), 2);
    EXPECT_NEAR(panel->color.g, 0.964f, 1e-3);
    EXPECT_FLOAT_EQ(panel->color.a, 0.15f);
    EXPECT_TRUE(r.w.find_any("speed_streaks")->active_self());
    // The time scale leaving 2 marks the boost's end, waited for at most 5 seconds; the half
    // second after it is for the fade.
    run_until(
        r.w, [&] { return r.w.clock().time_scale() != 2; }, 60 * 5);
    run_frames(r.w, 30);
    EXPECT_EQ(panel->color.a, 0);
    EXPECT_FALSE(r.w.find_any("speed_streaks")->active_self());
}

TEST(IntroBuilder, TheSimulationSaysWhetherTheIntroPlayed) {
    for (bool intro : {true, false}) {
        SimulationOptions o;
        o.level = 1;
        o.seconds = 20;  // through the help panel and the countdown
        o.intro = intro;
        std::FILE* events = std::tmpfile();
        o.events = events;
        std::FILE* trace = std::tmpfile();
        o.trace = trace;
        SimulationSummary s;
        std::string error;
        ASSERT_TRUE(RaceSimulation::run(shipped(), o, s, error)) << error;
        EXPECT_EQ(s.intro_played, intro);
        EXPECT_NE(s.to_json().find(intro ? "\"intro_played\":true" : "\"intro_played\":false"),
                  std::string::npos);
        // The stream stands at the end of what was written, and C also wants a reposition between
        // writing and reading the same stream.
        std::rewind(events);
        std::string lines;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, events)) > 0) lines.append(buf, n);
        std::fclose(events);
        EXPECT_EQ(lines.find("\"type\":\"intro_start\"") != std::string::npos, intro);
        EXPECT_NE(lines.find("\"type\":\"countdown\""), std::string::npos);
        // The trace's last column says when the intro shows: from the first frame, if at all.
        std::rewind(trace);
        std::string rows;
        while ((n = std::fread(buf, 1, sizeof buf, trace)) > 0) rows.append(buf, n);
        std::fclose(trace);
        size_t header_end = rows.find('\n');
        ASSERT_NE(header_end, std::string::npos);
        // The "intro" column's index in the header, and its value in a row.
        std::string header = rows.substr(0, header_end);
        // The commas on both sides keep a longer name that starts with intro from matching. As the
        // last column it has no comma after it, hence the second search.
        size_t at = header.find(",intro,");
        if (at == std::string::npos) at = header.find(",intro");
        ASSERT_NE(at, std::string::npos) << header;
        // Counting the commas up to and including the one before the name gives a 0-based column:
        // in "a,b,intro" at is 3 and the first four characters hold two commas, so column is 2.
        const long column = std::count(header.begin(), header.begin() + long(at) + 1, ',');
        auto cell = [&](size_t row_start) {
            size_t at_cell = row_start;
            // Each pass steps past one comma. For the row "5,7,1" and column 2 that goes from 0 to
            // 2 to 4, where the '1' stands.
            for (long c = 0; c < column; ++c) at_cell = rows.find(',', at_cell) + 1;
            return rows[at_cell];
        };
        EXPECT_EQ(cell(header_end + 1), intro ? '1' : '0');
        // The text ends with a newline, so the search starts one character before it and finds the
        // newline that closes the row before. Starting at the very end would give an empty last
        // row.
        size_t last_start = rows.rfind('\n', rows.size() - 2) + 1;
        EXPECT_EQ(cell(last_start), '0');
    }
}

// The start's pieces, each on its own and in this order: the intro, the help page (a first
// race only), the countdown, the start panel's "GO!", and later the tutorial page. The bike
// stays where it stands until the "GO!".
TEST(IntroBuilder, TheStartShowsOnePieceAtATimeAndTheBikeWaitsForGo) {
    // first stands for a player who has not seen the help; it sets the three stored flags to 0 and
    // so adds pieces 1 and 4 to the expected order.
    struct Case {
        const char* name;
        bool first;
    };
    for (Case c : {Case{"first race", true}, Case{"later race", false}}) {
        SCOPED_TRACE(c.name);
        World w(7);
        w.events().set_enabled(true);
        const int seen = c.first ? 0 : 1;
        w.store().set_int("play_help", seen);
        w.store().set_int("play_help_boost_motion", seen);
        w.store().set_int("play_help_slow_motion", seen);
        SceneCatalog::register_scenes(w, shipped());
        ASSERT_TRUE(w.load_scene_now("Level_1"));  // with its intro
        const RaceRig* rig = w.statics<ActiveRace>().live();
        ASSERT_NE(rig, nullptr);
        // Each piece's objects; a piece shows while any of them does.
        const std::vector<std::vector<const char*>> pieces = {
            {"intro"},
            {"help_cat"},
            {"count_3", "count_2", "count_1", "count_go", "heartbeat"},
            {"Start_cat"},
            {"help_cat_main"}};
        std::vector<std::vector<GameObject*>> objects;
        for (const auto& names : pieces) {
            objects.emplace_back();
            for (const char* n : names) {
                GameObject* o = w.find_any(n);
                ASSERT_NE(o, nullptr) << n;
                objects.back().push_back(o);
            }
        }
        const Vec3 start = rig->carrier->position();
        const float lane = rig->bike->local_position().x;
        std::vector<int> order;  // the pieces in the order they came
        int last = -1;
        // Ends when the last expected piece has shown, index 4 or 3, or after 2700 frames, which
        // is 45 seconds.
        for (int f = 0; f < 60 * 45 && last < (c.first ? 4 : 3); ++f) {
            // Piece 1 is the help page and 2 the countdown. Swipes wait until the intro is over
            // because one during it would skip it. They alternate: right at frames divisible by
            // 40, left at the 20s between.
            if (last >= 1 && last < 3 && f % 20 == 0)  // swipes that must not move the bike yet
                w.input().queue_swipe(f % 40 ? SwipeDirection::left : SwipeDirection::right);
            w.step(kFrame);
            int shown = -1, count = 0;
            for (size_t p = 0; p < objects.size(); ++p)
                for (GameObject* o : objects[p])
                    if (o->active_in_hierarchy()) {
                        // count goes up once for a piece however many of its objects show, because
                        // of the break: count_2 and heartbeat together are still one piece.
                        ++count;
                        shown = int(p);
                        break;
                    }
            ASSERT_LE(count, 1) << "frame " << f << ": two pieces at once, the later " << shown;
            // Frames with nothing on show leave last alone, so gaps between pieces are allowed. A
            // piece that has given way to a later one cannot return, since its index would not be
            // above last.
            if (shown >= 0 && shown != last) {
                ASSERT_GT(shown, last) << "frame " << f;
                order.push_back(shown);
                last = shown;
            }
            if (last < 3) {
                ASSERT_EQ(rig->carrier->position(), start) << "frame " << f;
                ASSERT_EQ(rig->bike->local_position().x, lane) << "frame " << f;
            }
        }
        EXPECT_EQ(order, c.first ? (std::vector<int>{0, 1, 2, 3, 4}) : (std::vector<int>{0, 2, 3}));
        // Without a tutorial page at the end, the loop stops on the first frame of the start
        // panel, before the bike has had time to ride. In a first race it has already ridden up to
        // piece 4.
        if (!c.first) run_frames(w, 60 * 3);
        EXPECT_GT((rig->carrier->position() - start).length(), 50);
    }
}

}  // namespace
}  // namespace skv::test
