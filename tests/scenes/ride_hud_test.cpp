/*
 * Builds a complete race scene, runs it frame by frame and compares what the HUD shows with the
 * state of the components behind it. Each test makes its own Race, which fills the store, builds
 * the scene and finishes the setup, so no test sees another's world. Swipes are only queued and
 * take effect while frames run, so each swipe needs frames before its checks. The panel checks
 * work on rectangles computed for a given screen size, and the last two tests turn to the layout
 * file, first as shipped and then broken.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/canvas.hpp"
#include "common/mesh_renderer.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "ride/Handle_child_Behavior.hpp"
#include "ride/follow_homove_obj.hpp"
#include "ride/fuel_generation.hpp"
#include "ride/fueling.hpp"
#include "ride/global_variable_during_play_mode.hpp"
#include "ride/help_boost_slowdown.hpp"
#include "ride/hoMove.hpp"
#include "ride/lap_complete.hpp"
#include "ride/move_camfollow_at_turn.hpp"
#include "ride/player_speed_and_bend.hpp"
#include "ride/speed_text.hpp"
#include "ride/swipe.hpp"
#include "scenes/race_scene_builder.hpp"
#include "scenes/scene_catalog.hpp"
#include "scenes/ui_screens.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// One race in a world of its own. The pointers in rig lead into w, so use them only while the Race
// lives.
struct Race {
    World w;
    RaceRig rig;
    std::shared_ptr<const LevelSettings> level;

    // `tutorials_seen`: both tutorials were shown in an earlier race.
    explicit Race(int number = 1, int bike = 0, bool tutorials_seen = false, int boosts = 0,
                  const std::string& content_dir = SKV_CONTENT_DIR) {
        // Set before the build, since the HUD layout is read from under content_dir. The levels
        // below still come from SKV_CONTENT_DIR, so a test can pass a directory that holds nothing
        // but a broken layout and still get a valid level.
        w.statics<UiScreens>().content_dir = content_dir;
        LevelList levels;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, levels, error)) << error;
        // The shared pointer keeps the level alive after the local list is gone at the end of the
        // constructor.
        level = SceneCatalog::find_level(levels, number);
        // The saved values have to be in the store before build and finish_setup, so that the
        // scene starts with the chosen bike, tutorial flags and boosts.
        w.store().set_int("Player", bike);
        w.store().set_int("play_help_boost_motion", tutorials_seen ? 1 : 0);
        w.store().set_int("play_help_slow_motion", tutorials_seen ? 1 : 0);
        w.store().set_int("boost_motion", boosts);
        rig = RaceSceneBuilder::build(w, level);
        w.finish_setup();
    }
    // Finds inactive objects too, which the tests need to check that boost_pallet or a help page
    // is switched off. A missing object is reported with the name that was asked for.
    GameObject& named(std::string_view n) {
        GameObject* o = w.find_any(n);
        EXPECT_NE(o, nullptr) << n;
        return *o;
    }
    void frames(int n) { run_frames(w, n); }
};

TEST(RideHud, TheRigCarriesEveryRideComponentWired) {
    Race r;
    auto* sw = r.rig.bike->get_component<swipe>();
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->nitro && sw->speed_up_down_panel && sw->sound_obj && sw->boost_motion_pallet &&
                sw->slow_motion_pallet && sw->boost_motion_bar && sw->slow_motion_bar &&
                sw->boost_motion_image && sw->slow_motion_image && sw->boost_motion_counter &&
                sw->slow_motion_counter && sw->boost_hand && sw->slow_motion_hand &&
                sw->boost_animated_obj && sw->slow_motion_animated_obj && sw->rotation_obj);
    EXPECT_TRUE(sw->sound_obj->compare_tag("Sound"));

    // The bike's parent trails the carrier; the bike is its first child.
    GameObject* parent = r.rig.bike->parent();
    // The bike must not hang below the carrier itself but below a separate object, which follows
    // the carrier through player_homove_parent. That is why the parent is both matched with the
    // rig's pointer and told apart from the carrier.
    ASSERT_EQ(parent, r.rig.bike_parent);
    EXPECT_NE(parent, r.rig.carrier);
    EXPECT_EQ(parent->child(0), r.rig.bike);
    ASSERT_NE(parent->get_component<follow_homove_obj>(), nullptr);
    EXPECT_EQ(parent->get_component<follow_homove_obj>()->player_homove_parent.get(),
              r.rig.carrier);
    auto* fuel = parent->get_component<fueling>();
    ASSERT_NE(fuel, nullptr);
    EXPECT_TRUE(fuel->fuel_image);
    EXPECT_FLOAT_EQ(fuel->fuel_consuption, r.level->fuel.consumption);
    ASSERT_NE(parent->get_component<Handle_child_Behavior>(), nullptr);

    ASSERT_NE(r.rig.cam_follow->get_component<move_camfollow_at_turn>(), nullptr);
    EXPECT_EQ(r.rig.cam_follow->get_component<move_camfollow_at_turn>()->homove_obj.get(),
              r.rig.carrier);
    ASSERT_NE(r.rig.carrier->get_component<speed_text>(), nullptr);
    EXPECT_TRUE(r.rig.carrier->get_component<speed_text>()->speed_textfield);

    GameObject* counter = r.rig.lap_line->find("lap_complete");
    ASSERT_NE(counter, nullptr);
    auto* lap = counter->get_component<lap_complete>();
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(lap->total_Laps, r.level->laps);
    EXPECT_EQ(lap->player.get(), r.rig.carrier);
    EXPECT_TRUE(lap->lap_text && lap->finish_lane && lap->continue_lane && lap->lap_complete_cube);

    auto* gen = r.named("re_adjust_fueling").get_component<fuel_generation>();
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->fuel_1 && gen->fuel_2);
    EXPECT_TRUE(gen->fuel_1->compare_tag("Fuel"));
    EXPECT_NE(r.named("Canvas handler").get_component<global_variable_during_play_mode>(), nullptr);

    auto* help = r.rig.canvas->get_component<help_boost_slowdown>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->play_cat && help->help_cat_main && help->help_nested_cats[0] &&
                help->help_nested_cats[1] && help->boost_pallet && help->slow_down_pallet);
}

// Level 2 differs from the defaults in its laps and lap settings, so a builder that keeps a
// default shows.
TEST(RideHud, TheLapLineCountsTheLevelsOwnLaps) {
    Race r(2);
    const LevelSettings& l = *r.level;
    ASSERT_NE(l.laps, LevelSettings{}.laps);
    ASSERT_NE(l.player.speed_per_lap, PlayerSpeeds{}.speed_per_lap);
    auto* lap = r.rig.lap_line->find("lap_complete")->get_component<lap_complete>();
    EXPECT_EQ(lap->total_Laps, l.laps);
    EXPECT_EQ(lap->inc_in_speed, l.player.speed_per_lap);
    EXPECT_FLOAT_EQ(lap->consuption, l.fuel.per_lap);
    EXPECT_EQ(lap->lane_3_decrease, l.lanes.decrease[2]);
    EXPECT_EQ(r.named("lap_total").get_component<UiText>()->text, "/" + std::to_string(l.laps));
}

TEST(RideHud, EachBikeWearsItsOwnLook) {
    std::vector<TextureRef> bikes, riders;
    for (int bike = 1; bike <= 5; ++bike) {
        Race r(1, bike);
        r.frames(1);
        auto* b = r.rig.heavy_parnt->find("heavy/bike_crb")->get_component<MeshRenderer>();
        auto* d = r.rig.heavy_parnt->find("heavy/biker-v3")->get_component<MeshRenderer>();
        ASSERT_TRUE(b->material.main_texture && d->material.main_texture);
        EXPECT_EQ(b->material.color, (Color{1, 1, 1, 1}));
        // A repeated texture shows as a failure that names the later bike: if bikes 2 and 4 looked
        // alike, the message would carry 4.
        for (const TextureRef& t : bikes)
            EXPECT_NE(t->rgba, b->material.main_texture->rgba) << bike;
        for (const TextureRef& t : riders)
            EXPECT_NE(t->rgba, d->material.main_texture->rgba) << bike;
        bikes.push_back(b->material.main_texture);
        riders.push_back(d->material.main_texture);
    }
}

// Screen rectangles of the HUD's panels on a screen.
struct Layout {
    const char* name;
    ScreenRect rect;
};

TEST(RideHud, PanelsFitOnLandscapeAndPortraitScreensWithoutOverlapping) {
    Race r;
    r.frames(1);
    const char* panels[] = {"fuel_panel",   "lap_panel",        "speedometer",
                            "boost_pallet", "slow_down_pallet", "boost_motion_pallet"};
    // These are checked only for being on the screen. They may overlap a panel or one another, as
    // a gauge lies in its panel, so they stay out of the pair check.
    const char* inside[] = {"fuel_gauge",           "lap_text",         "speed_text",
                            "boost_pallet_counter", "boost_hand",       "slow_motion_hand",
                            "boost_help",           "slow_motion_help", "boost_animated_obj",
                            "slow_motion_pallet"};
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        std::vector<Layout> rects;
        auto rect_of = [&](const char* n) {
            return r.named(n).get_component<UiRect>()->screen_rect(screen);
        };
        auto on_screen = [&](const char* n, ScreenRect s) {
            EXPECT_GE(s.x, 0) << n;
            EXPECT_GE(s.y, 0) << n;
            EXPECT_LE(s.x + s.w, screen.x) << n;
            EXPECT_LE(s.y + s.h, screen.y) << n;
        };
        for (const char* n : panels) {
            rects.push_back({n, rect_of(n)});
            on_screen(n, rects.back().rect);
        }
        for (const char* n : inside) on_screen(n, rect_of(n));
        // j starts after i, so each pair is checked once and no panel meets itself: six panels
        // give 15 pairs.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const ScreenRect &a = rects[i].rect, &b = rects[j].rect;
                // Two boxes are apart if one ends before the other starts on at least one axis.
                // Touching edges count as apart: a box at x 0 with width 270 and one at x 270 give
                // 270 <= 270.
                bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << rects[i].name << " and " << rects[j].name;
            }
    }
}

TEST(RideHud, TheHudShowsTheRide) {
    Race r(1, 0, true, 2);
    r.frames(600);
    auto* mover = r.rig.carrier->get_component<hoMove>();
    // The HUD shows whole numbers: int() cuts the fraction, so a speed of 57.9 has to read 57, not
    // 58.
    EXPECT_EQ(r.named("speed_text").get_component<UiText>()->text,
              std::to_string(int(mover->speed)));
    auto* fuel = r.rig.bike_parent->get_component<fueling>();
    EXPECT_FLOAT_EQ(r.named("fuel_gauge").get_component<UiImage>()->fill_amount, fuel->fuel_amount);
    EXPECT_LT(fuel->fuel_amount, 1);
    EXPECT_EQ(r.named("lap_text").get_component<UiText>()->text, "1");
    EXPECT_EQ(r.named("lap_total").get_component<UiText>()->text,
              "/" + std::to_string(r.level->laps));
    EXPECT_EQ(r.named("boost_pallet_counter").get_component<UiText>()->text, "2");
    EXPECT_TRUE(r.named("boost_pallet").active_self());

    // A swipe through the input state: the bike changes lane.
    r.w.input().queue_swipe(SwipeDirection::right);
    r.frames(60);
    EXPECT_NEAR(r.rig.bike->local_position().x, 14.5f, 0.5f + 1);
    // A swipe up: the time bar and the nitro show.
    r.w.input().queue_swipe(SwipeDirection::up);
    r.frames(10);
    EXPECT_TRUE(r.named("boost_motion_pallet").active_in_hierarchy());
    EXPECT_TRUE(r.w.find_any("nitro")->active_self());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 2);
}

TEST(RideHud, FirstRaceShowsTheBoostTutorial) {
    Race r;
    EXPECT_FALSE(r.named("boost_pallet").active_self());
    run_until(
        r.w, [&] { return r.w.clock().time() >= 15.05; }, 60 * 20);
    EXPECT_TRUE(r.named("help_cat_main").active_self());
    EXPECT_TRUE(r.named("boost_help").active_in_hierarchy());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 0);
    // The swipe is queued while the time scale is 0, so input has to be handled even when game
    // time stands still; otherwise the page could not be closed.
    r.w.input().queue_swipe(SwipeDirection::up);
    r.frames(4);
    EXPECT_FALSE(r.named("help_cat_main").active_self());
    EXPECT_FLOAT_EQ(r.w.clock().time_scale(), 2);  // the dismissing swipe is also the first boost
}

TEST(RideHud, ThreeLapsEndTheRace) {
    Race r(1, 0, true);
    auto* psb = r.rig.bike->get_component<player_speed_and_bend>();
    auto* lap = r.rig.lap_line->find("lap_complete")->get_component<lap_complete>();
    auto* fuel = r.rig.bike_parent->get_component<fueling>();
    int frames = run_until(
        r.w,
        [&] {
            // This runs with each check of the condition, so the tank is full again each time and
            // consumption does not decide the result.
            fuel->fuel_amount = 1;  // no fuel pickups in this scene yet
            return psb->current_state == player_speed_and_bend::state::lap_complete;
        },
        60 * 400);
    EXPECT_LT(frames, 60 * 400);
    EXPECT_EQ(lap->Laps_covered, r.level->laps + 1);
    EXPECT_FALSE(lap->game_object().active_self());
    EXPECT_EQ(r.named("lap_text").get_component<UiText>()->text, std::to_string(r.level->laps));
    EXPECT_TRUE(r.named("finish_lane").active_self());
    EXPECT_FALSE(r.named("lap_banner").active_self());
    auto& lanes = global_variable_during_play_mode::values(r.w);
    EXPECT_EQ(lanes.lane_1_diff,
              r.level->lanes.start[0] - (r.level->laps - 1) * r.level->lanes.decrease[0]);
}

// The seconds a tutorial page promises ("... for 2.5 seconds ...").
float promised_seconds(const std::string& text) {
    size_t at = text.find(" seconds");
    EXPECT_NE(at, std::string::npos) << text;
    // EXPECT_NE goes on after a failure, and the fatal ASSERT form can't be used in a function
    // that returns a value, so this return keeps npos out of the arithmetic below.
    if (at == std::string::npos) return 0;
    size_t start = text.find_last_of(' ', at - 1) + 1;
    // stof throws if the word is not a number, so a page has to give its time in digits: "2.5
    // seconds", not "two seconds".
    return std::stof(text.substr(start, at - start));
}

// Real seconds from a swipe until the effect it starts is over.
float effect_seconds(Race& r, SwipeDirection d) {
    r.w.input().queue_swipe(d);
    r.frames(2);
    EXPECT_NE(r.w.clock().time_scale(), 1);
    double began = r.w.clock().real_time_since_startup();
    // The effect counts as over only when the scale is exactly 1 again. If it never is, the wait
    // stops after 1200 frames and the caller gets the time up to then, to be compared with the
    // promise.
    run_until(
        r.w, [&] { return r.w.clock().time_scale() == 1; }, 60 * 20);
    return float(r.w.clock().real_time_since_startup() - began);
}

TEST(RideHud, TutorialPagesSayHowLongEachEffectReallyLasts) {
    Race r(1, 0, true, 2);
    // The constructor has no argument for slow motion, so its count is stored here, before the
    // first frame runs.
    r.w.store().set_int("slow_motion", 2);
    r.frames(60);
    const std::string boost = r.named("boost_help_body").get_component<UiText>()->text;
    const std::string slow = r.named("slow_motion_help_body").get_component<UiText>()->text;
    EXPECT_NEAR(effect_seconds(r, SwipeDirection::up), promised_seconds(boost), 0.1);
    r.frames(30);
    EXPECT_NEAR(effect_seconds(r, SwipeDirection::down), promised_seconds(slow), 0.1);
    // Each page says how the effect ends early.
    EXPECT_NE(boost.find("Swipe down"), std::string::npos) << boost;
    EXPECT_NE(slow.find("Swipe up"), std::string::npos) << slow;
}

TEST(RideHud, TheHudComesFromItsLayoutFile) {
    Race r;
    const UiRect* fuel = r.named("fuel_panel").get_component<UiRect>();
    // These numbers repeat the shipped layout file, so a change of fuel_panel there needs the same
    // change here.
    EXPECT_EQ(fuel->anchor_min, (Vec2{0, 1}));
    EXPECT_EQ(fuel->size, (Vec2{270, 56}));
    EXPECT_EQ(r.named("fuel_gauge").get_component<UiImage>()->fill, UiImage::Fill::horizontal);
    EXPECT_EQ(r.rig.canvas->name(), "Canvas");
    ASSERT_NE(r.rig.canvas->get_component<Canvas>(), nullptr);
    EXPECT_TRUE(r.named("boost_pallet_icon").get_component<UiImage>()->sprite);
    // A layout that fails to load is logged with its file name, as the next test expects, so a log
    // without race_hud means that it was read without complaint.
    EXPECT_FALSE(r.w.log().contains("race_hud"));
}

// A broken layout is reported; the race runs without its HUD and nothing crashes.
TEST(RideHud, ABrokenLayoutLeavesTheRaceRunning) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("skv_hud_" + std::to_string(::getpid()));
    fs::create_directories(dir / "ui");
    for (const char* text :
         {"[[element]]\nname = 3\n", "[[element]]\nname = \"play_mode\"\nanchor = \"stretch\"\n"}) {
        // The temporary stream ends with this statement, which flushes and closes the file before
        // Race reads it. Opening it again truncates it, so the second text replaces the first.
        std::ofstream(dir / "ui" / "race_hud.toml") << text;
        Race r(1, 0, false, 2, dir.string());
        r.frames(60 * 20);  // past the boost tutorial's start
        // An up swipe starts a boost, which switches HUD objects on when they exist; with the
        // broken layout the same path has to cope without them.
        r.w.input().queue_swipe(SwipeDirection::up);
        r.w.input().queue_swipe(SwipeDirection::left);
        r.frames(60 * 3);
        EXPECT_TRUE(r.w.log().contains("race_hud.toml")) << text;
        ASSERT_NE(r.rig.canvas, nullptr);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace skv::test
