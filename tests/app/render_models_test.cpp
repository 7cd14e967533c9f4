// The models as the window draws them: the five bikes of the bike selection, each its own
// shape, and a race with the chosen bike among the traffic. SKV_KEEP_PICTURES keeps the PNGs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_app.hpp"
#include "art/hurdle_models.hpp"
#include "art/model_set.hpp"
#include "art/pickup_models.hpp"
#include "art/vehicle_models.hpp"
#include "common/camera.hpp"
#include "common/light.hpp"
#include "common/ui_button.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "formats/input_script.hpp"
#include "formats/model_file.hpp"
#include "platform/menu_focus.hpp"
#include "platform_support/render_test_support.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {
namespace {

namespace fs = std::filesystem;

// The list is loaded on the first call and shared by the later ones, so a load error is reported
// in whichever test calls first.
const LevelList& shipped_levels() {
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

// The message after the check is evaluated only when the check fails, so front() is not called on
// an empty list.
void with_models(World& w) {
    std::vector<std::string> warnings;
    w.statics<ModelShelf>().models = ModelFile::load_all(SKV_CONTENT_DIR, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Only the spread between the strongest and weakest channel counts, so strong greens and blues
// pass too: (200, 140, 120) has a spread of 80 and is vivid, (120, 125, 130) has 10 and is not.
bool is_vivid(const uint8_t* p) {
    int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi - lo > 70;
}

// Draws the world for two frames at 1280 x 720 and reads the picture back.
test::Picture draw(World& w, const std::string& stem) {
    WindowConfig cfg;
    cfg.vsync = false;
    cfg.render_scale = 1;
    cfg.screenshot_frames = 2;
    cfg.screenshot_path = test::temp_png(stem);
    // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
    // After a failure the function goes on and returns the picture as it is.
    EXPECT_EQ(WindowApp().run(w, cfg), 0);
    test::Picture pic;
    EXPECT_TRUE(pic.load(cfg.screenshot_path));
    if (!std::getenv("SKV_KEEP_PICTURES")) fs::remove(cfg.screenshot_path);
    return pic;
}

// The menu worked by the keys, as the window's flow test does.
struct Menu {
    World w{1};
    MenuFocus focus;
    // Models, screen size and scenes are in place before the menu is loaded; the wait then runs 12
    // steps so that the first key meets a menu that has been stepped.
    Menu() {
        with_models(w);
        w.input().set_screen_size({1280, 720});
        SceneCatalog::register_scenes(w, shipped_levels());
        EXPECT_TRUE(w.load_scene_now("menu"));
        wait(0.2);
    }
    // The focus is applied before the world's step and updated after it, so a key queued by key()
    // is handed over ahead of the step that follows.
    void step() {
        focus.apply(w);
        w.step(WindowApp::kStep);
        focus.update(w);
    }
    // Counts 60 steps to a second and drops any fraction: 1.5 gives 90 steps.
    void wait(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) step();
    }
    void key(MenuFocus::Nav n) {
        focus.queue(n);
        step();
    }
    // The button's object must also have a UiRect, as the pointer is used unchecked.
    static Vec2 centre(const UiButton& b, Vec2 screen) {
        ScreenRect r = b.get_component<UiRect>()->screen_rect(screen);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Moves the focus towards the named button one key at a time, then presses it. False means
    // there is no such button or the focus did not get there; true says only that the key was
    // sent, not what the button did.
    bool press(const std::string& name) {
        GameObject* target = w.find(name);
        UiButton* t = target ? target->get_component<UiButton>() : nullptr;
        if (!t) return false;
        // The loop below dereferences the focused button, so one must hold the focus after this
        // key.
        key(MenuFocus::Nav::down);
        for (int i = 0; i < 12 && focus.focused() != t; ++i) {
            Vec2 from = centre(*focus.focused(), w.input().screen_size());
            Vec2 to = centre(*t, w.input().screen_size());
            float dx = to.x - from.x, dy = to.y - from.y;
            // The longer distance picks the axis, and y grows upwards. From (640, 200) to (900,
            // 300) dx is 260 and dy 100, so the key is right; if that leaves the focus where it
            // was, up is tried next.
            bool across = std::abs(dx) > std::abs(dy);
            UiButton* before = focus.focused();
            key(across ? (dx > 0 ? MenuFocus::Nav::right : MenuFocus::Nav::left)
                       : (dy > 0 ? MenuFocus::Nav::up : MenuFocus::Nav::down));
            if (focus.focused() == before)
                key(across ? (dy > 0 ? MenuFocus::Nav::up : MenuFocus::Nav::down)
                           : (dx > 0 ? MenuFocus::Nav::right : MenuFocus::Nav::left));
        }
        if (focus.focused() != t) return false;
        key(MenuFocus::Nav::press);
        // Gives whatever the button started 90 steps to take effect before the caller draws or
        // presses again.
        wait(1.5);
        return true;
    }
};

TEST(RenderModels, TheBikeSelectionShowsFiveDifferentBikes) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    Menu m;
    ASSERT_TRUE(m.press("accept"));
    ASSERT_TRUE(m.press("PlayBtn"));
    std::vector<test::Picture> bikes;
    for (int i = 0; i < 5; ++i) {
        bikes.push_back(draw(m.w, "bike-selection-" + std::to_string(i + 1)));
        // The reference holds only until the next push_back, which may move the pictures, so it is
        // not used beyond this pass.
        const test::Picture& pic = bikes.back();
        ASSERT_EQ(pic.width, 1280);
        // The bike and its rider stand on the turntable in the middle of the screen.
        EXPECT_GT(pic.count(0.3f, 0.3f, 0.7f, 0.9f, is_vivid), 3000) << "bike " << i + 1;
        // Five pictures need four changes, so the last bike is drawn without a further press.
        if (i < 4) {
            ASSERT_TRUE(m.press("next_bike_btn"));
        }
    }
    // Each bike differs from the one before it where it stands.
    for (size_t i = 1; i < bikes.size(); ++i) {
        // The box spans 0.3 to 0.7 of the width and 0.3 to 0.9 of the height, the same part as in
        // the count above. Only the red channel is compared, and a pixel counts when it differs by
        // more than 40; 5000 is about 2% of the box.
        int differ = 0;
        for (int y = 216; y < 648; ++y)
            for (int x = 384; x < 896; ++x)
                differ += std::abs(int(bikes[i].at(x, y)[0]) - int(bikes[i - 1].at(x, y)[0])) > 40;
        EXPECT_GT(differ, 5000) << "bikes " << i << " and " << i + 1;
    }
}

TEST(RenderModels, ARaceDrawsTheBikeAndTheTraffic) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    World w(1);
    with_models(w);
    w.input().set_screen_size({1280, 720});
    // The stored values are set before the scene is loaded, so they are there for anything that
    // reads them at load.
    w.store().set_int("Player", 4);
    w.store().set_int("play_help_boost_motion", 1);
    w.store().set_int("play_help_slow_motion", 1);
    InputScript script;
    std::string error;
    fs::path file = fs::path(SKV_CONTENT_DIR).parent_path() / "tests/data/level1_finish.txt";
    ASSERT_TRUE(InputScript::load(file.string(), script, error)) << error;
    SceneCatalog::register_scenes(w, shipped_levels());
    ASSERT_TRUE(w.load_scene_now("Level_1"));
    size_t next = 0;
    for (int i = 0; i < 60 * 24; ++i) {
        // The script is fed for the frame about to be stepped, hence frame_count() + 1, and next
        // carries the position in the script from one call to the following one. The loop makes
        // 1440 steps, 24 seconds at 60 a second.
        next = script.feed(w.clock().frame_count() + 1, next, w);
        w.step(WindowApp::kStep);
    }
    test::Picture pic = draw(w, "race-bike-4");
    EXPECT_GT(pic.count(0.4f, 0.45f, 0.6f, 0.85f, is_vivid), 1000);
}

// A sheet of the other models side by side: the traffic's two kinds, the ambulance and its
// cones, and the pickups in a row in front of them, each in its own colours.
TEST(RenderModels, TheModelSheetDrawsTrafficHurdlesAndPickups) {
    std::string why;
    if (!test::ensure_display(why)) GTEST_SKIP() << "no display: " << why;
    World w(1);
    with_models(w);
    GameObject& ground = w.create_object("ground");
    ground.add_component<MeshRenderer>().mesh = make_ground(400, 20);
    ground.get_component<MeshRenderer>()->material.color = {0.55f, 0.57f, 0.6f, 1};
    const VehicleModels::Rider kinds[] = {VehicleModels::Rider::heavy, VehicleModels::Rider::light};
    for (int i = 0; i < 2; ++i) {
        GameObject& v = w.create_object("vehicle");
        // The two vehicles stand at x -9 and -3. Each model is built in a child object, so
        // position and turn are set on the parent.
        v.set_position({-9.0f + 6.0f * float(i), 0, 0});
        v.set_euler({0, 60, 0});
        VehicleModels::build(w, w.create_object("heavy", &v), kinds[i]);
    }
    GameObject& amb = HurdleModels::ambulance(w, nullptr);
    amb.set_position({9, 0, 6});
    amb.set_euler({0, 30, 0});
    HurdleModels::cones(w, nullptr).set_position({2, 0, -4});
    float x = -17;
    for (const PickupModels::Entry& e : PickupModels::all()) {
        GameObject& p = e.build(w);
        // The entry has already been built into the world, so it is switched off to keep it out of
        // the picture. Leaving before x moves on means it makes no gap in the row, which runs -17,
        // -11.5, -6 and so on.
        if (e.name == "checkpoint" || e.name == "stunt_ramp") {
            p.set_active(false);
            continue;
        }
        const bool upright = e.name == "cash";
        p.set_position({x, upright ? 6.75f : 2.0f, -9});
        if (upright) p.set_euler({270, 0, 0});
        x += 5.5f;
    }
    // No scene is loaded here, so camera and light are added by hand. The camera looks from z -30
    // towards z 2, which puts the pickups at z -9 in front of the vehicles at z 0.
    GameObject& cam = w.create_object("camera");
    cam.set_position({0, 9, -30});
    cam.look_at({0, 2.5f, 2});
    cam.add_component<Camera>();
    GameObject& sun = w.create_object("sun");
    sun.set_euler({50, -30, 0});
    sun.add_component<Light>();
    w.finish_setup();
    test::Picture pic = draw(w, "model-sheet");
    EXPECT_GT(pic.distinct_colours(), 200);
    EXPECT_GT(pic.count(0.0f, 0.0f, 1.0f, 1.0f, is_vivid), 20000);
}

}  // namespace
}  // namespace skv
