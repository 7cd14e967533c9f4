// The menu scene's main menu as built from its layout, driven through the real scene flow.

#include "scenes/menu_main_builder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/audio_source.hpp"
#include "common/headless_device.hpp"
#include "common/memory_store.hpp"
#include "common/ui_image.hpp"
#include "common/ui_rect.hpp"
#include "common/world.hpp"
#include "formats/links_file.hpp"
#include "menus/main_menu.hpp"
#include "menus/menu_setup.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/scene_catalog.hpp"
#include "scenes/splash_builder.hpp"

namespace skv {
namespace {

constexpr double kFrame = 1.0 / 60;

const LevelList& shipped_levels() {
    // One read of the level files serves all the worlds the tests create.
    static const LevelList levels = [] {
        LevelList l;
        std::string error;
        EXPECT_TRUE(SceneCatalog::load_levels(SKV_CONTENT_DIR, l, error)) << error;
        return l;
    }();
    return levels;
}

void run(World& w, double seconds) {
    // Rounds to whole frames, so 0.1 s is 6 steps.
    for (long i = 0, n = long(seconds * 60 + 0.5); i < n; ++i) w.step(kFrame);
}

bool shown(World& w, const char* name) {
    // Looks up the object whatever its state, then asks whether it and its parents are active. An
    // absent object counts as not shown, so a false answer alone doesn't prove that the object
    // exists.
    GameObject* o = w.find_any(name);
    return o && o->active_in_hierarchy();
}

// Presses and releases at the centre of a button's rectangle, as a player's finger does.
void click(World& w, const std::string& button) {
    GameObject* b = w.find(button);
    ASSERT_NE(b, nullptr) << button << " is not shown";
    ScreenRect r = b->get_component<UiRect>()->screen_rect(w.input().screen_size());
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    w.input().pointer_down(c);
    w.step(kFrame);
    w.input().pointer_up();
    w.step(kFrame);
}

// The frame after the key press is what lets the menu act on it, so callers can check the result
// straight away.
void back(World& w) {
    w.input().press_back();
    w.step(kFrame);
}

// The switch images sit in the settings panel, hidden with it.
bool set_on(World& w, const char* name) {
    // Reads the object's own flag and not its parents', so a switch can be checked while the
    // settings panel is closed.
    GameObject* o = w.find_any(name);
    return o && o->active_self();
}

bool music_playing(World& w) {
    GameObject* m = w.find_any("menu_music");
    return m && m->get_component<AudioSource>()->is_playing();
}

// Gives each test a new world saving into a memory store that the test can read directly. The
// store is declared before the world, so it is destroyed after it.
class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        w.set_store(&store);
        store.set_int(keys::privacyPolicyAccepted, 1);  // a player who accepted the notice
        SceneCatalog::register_scenes(w, shipped_levels());
    }
    // Detaches the store while both objects are still alive.
    void TearDown() override { w.set_store(nullptr); }
    void open_menu() {
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_TRUE(w.load_scene_now("menu"));
        run(w, 0.1);
    }
    MemoryStore store;
    World w;
};

TEST_F(MainMenu, SplashLeadsToTheMainMenuWithMusicOnAfterItsDelay) {
    ASSERT_TRUE(w.load_scene_now("bef_menu"));
    // Stops 0.1 s short of the splash's end, and the next run ends 0.1 s past it, so the change of
    // scene is pinned to within 0.2 s.
    run(w, SplashBuilder::kSeconds - 0.1);
    EXPECT_EQ(w.scene_name(), "bef_menu");
    run(w, 0.2);
    EXPECT_EQ(w.scene_name(), "menu");
    run(w, 0.1);
    EXPECT_TRUE(shown(w, "Start_cat"));
    EXPECT_TRUE(set_on(w, "music_on"));
    EXPECT_FALSE(set_on(w, "music_off"));
    EXPECT_TRUE(music_playing(w));
    EXPECT_FALSE(shown(w, "bike_selection"));
}

TEST_F(MainMenu, BackKeyClosesSettingsThenOpensAndClosesTheQuitDialog) {
    open_menu();
    click(w, "settings_btn");
    EXPECT_TRUE(shown(w, "SettingPanel"));
    EXPECT_FALSE(shown(w, "PlayBtn"));
    EXPECT_FALSE(shown(w, "ShareGrp"));
    back(w);  // closes the panel, no dialog
    EXPECT_FALSE(shown(w, "SettingPanel"));
    EXPECT_TRUE(shown(w, "PlayBtn"));
    EXPECT_FALSE(shown(w, "prev_cat"));
    back(w);  // the quit dialog
    EXPECT_TRUE(shown(w, "prev_cat"));
    EXPECT_TRUE(shown(w, "prev_bg"));
    EXPECT_FALSE(shown(w, "Start_cat"));
    // The background stays active behind the dialog and is faded to an alpha of 0.03, unlike
    // Start_cat, which is switched off. Closing the dialog has to bring the alpha back to 1.
    EXPECT_FLOAT_EQ(w.find("Start_bg")->get_component<UiImage>()->color.a, 0.03f);
    back(w);  // closes it again
    EXPECT_FALSE(shown(w, "prev_cat"));
    EXPECT_TRUE(shown(w, "Start_cat"));
    EXPECT_FLOAT_EQ(w.find("Start_bg")->get_component<UiImage>()->color.a, 1);
    EXPECT_FALSE(w.quit_requested());
}

TEST_F(MainMenu, QuitYesSavesThenQuits) {
    open_menu();
    back(w);
    // Counted once the dialog is open, so the rise checked below comes from the Yes click and not
    // from loading the menu.
    int flushes = store.flush_count();
    click(w, "quit_yes_btn");
    EXPECT_TRUE(w.quit_requested());
    EXPECT_GT(store.flush_count(), flushes);
}

TEST_F(MainMenu, NoBikeRidesWhileTheQuitDialogIsShownAndTheyRideAgainAfterNo) {
    open_menu();
    // Half a second after the second bike's first start, when both are out.
    run(w, MenuMainBuilder::kFirstRides[1] + 0.5);
    EXPECT_TRUE(shown(w, "menu_bike_1"));
    EXPECT_TRUE(shown(w, "menu_bike_2"));
    back(w);
    // Long enough for the rides under way to end and for a next one to have come round: the sound
    // test below sees the first bike out again after 21 s.
    run(w, 25);
    EXPECT_FALSE(shown(w, "menu_bike_1"));
    EXPECT_FALSE(shown(w, "menu_bike_2"));
    click(w, "quit_no_btn");
    // After No the first bike is back within its opening delay, so the wait is counted anew from
    // the click.
    run(w, MenuMainBuilder::kFirstRides[0] + 0.2);
    EXPECT_TRUE(shown(w, "menu_bike_1"));
}

TEST_F(MainMenu, SoundOffSilencesTheRidingBikesAtOnceAndLater) {
    open_menu();
    run(w, MenuMainBuilder::kFirstRides[0] + 0.2);
    GameObject* bike = w.find("menu_bike_1");
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(bike->get_component<AudioSource>()->enabled());
    AudioSource* clicks = w.find("Start_bg")->get_component<AudioSource>();
    // Forgets earlier clicks, so the sizes below count from zero.
    clicks->one_shots.clear();
    click(w, "settings_btn");
    EXPECT_EQ(clicks->one_shots.size(), 1u);  // a press is heard
    click(w, "sound_on");
    EXPECT_EQ(clicks->one_shots.size(), 1u);  // switching the sound off is silent
    // The saved value is 1 for off. Asking with a default of 0 makes the check fail if nothing was
    // saved; the music test does the same with both values.
    EXPECT_EQ(store.get_int(keys::Sound, 0), 1);
    EXPECT_TRUE(shown(w, "sound_off"));
    // The bike found before the switch is still riding here, so its engine has to fall silent in
    // mid-ride.
    EXPECT_FALSE(bike->get_component<AudioSource>()->enabled());
    click(w, "CloseSettingBtn");
    EXPECT_EQ(clicks->one_shots.size(), 1u);
    run(w, 21);  // the next ride stays silent
    EXPECT_TRUE(shown(w, "menu_bike_1"));
    EXPECT_FALSE(bike->get_component<AudioSource>()->enabled());
}

TEST_F(MainMenu, PlayAndWheelLeaveForTheirScreensAndLaterVisitsOpenOnTheBikes) {
    open_menu();
    click(w, "settings_btn");
    click(w, "CloseSettingBtn");
    click(w, "PlayBtn");
    EXPECT_TRUE(shown(w, "bike_selection"));
    EXPECT_FALSE(shown(w, "Start_bg"));
    EXPECT_FALSE(shown(w, "menu_bike_1"));
    // PlayBtn has hidden the main menu, so the scene is loaded again to reach the wheel's button.
    ASSERT_TRUE(w.load_scene_now("menu"));
    run(w, 0.1);
    click(w, "daily_deal_btn");
    EXPECT_TRUE(shown(w, "prize_wheel"));
    EXPECT_FALSE(shown(w, "Start_bg"));

    // Once a level was started, the menu opens on the bike selection.
    menu_initializer::ist_time(w) = false;
    ASSERT_TRUE(w.load_scene_now("menu"));
    run(w, 0.1);
    EXPECT_TRUE(shown(w, "bike_selection"));
    EXPECT_FALSE(shown(w, "Start_bg"));
    // The menu has now been loaded three times in this world; the instance must be the current
    // scene's object, not one left from an earlier load.
    EXPECT_EQ(menu_initializer::_instance(w),
              w.find_any("menu_initializer")->get_component<menu_initializer>());
}

TEST_F(MainMenu, MusicSwitchStopsAndStartsTheMusicAndIsSaved) {
    open_menu();
    ASSERT_TRUE(music_playing(w));
    click(w, "settings_btn");
    click(w, "music_on");
    EXPECT_FALSE(music_playing(w));
    EXPECT_EQ(store.get_int(keys::Music, 0), 1);
    EXPECT_TRUE(shown(w, "music_off"));
    // Each state has its own image: pressing music_on switches the music off and brings up
    // music_off, which is pressed to switch it back on.
    click(w, "music_off");
    EXPECT_TRUE(music_playing(w));
    EXPECT_EQ(store.get_int(keys::Music, 1), 0);
}

TEST_F(MainMenu, LinksGoToTheDeviceAsEvents) {
    // Switched on before the clicks, so that the log holds their events.
    w.events().set_enabled(true);
    open_menu();
    click(w, "share_btn");
    click(w, "rate_btn");
    click(w, "more_btn");
    click(w, "settings_btn");
    click(w, "fb_like_btn");
    click(w, "other_title_2");
    const std::string& log = w.events().lines();
    EXPECT_NE(log.find("\"type\":\"share\",\"title\":\"Skarvello\",\"text\":\"https://"),
              std::string::npos)
        << log;
    size_t opened = 0;
    for (size_t at = 0; (at = log.find("\"type\":\"open_url\"", at)) != std::string::npos; ++at)
        ++opened;
    // Rate, more, like and the other title open an address; share is logged as an event of its own
    // kind and isn't counted.
    EXPECT_EQ(opened, 4u) << log;
    EXPECT_EQ(log.find("\"opened\":false"), std::string::npos) << log;
    // Each address is the links file's setting, and the shipped file leaves each to the
    // project's page.
    const std::string want =
        "\"url\":\"" + std::string(LinksFile::project_page()) + "\",\"opened\":true";
    // The text searched for joins the address to its "opened":true, so a match proves both for the
    // same event.
    size_t from_settings = 0;
    for (size_t at = 0; (at = log.find(want, at)) != std::string::npos; ++at) ++from_settings;
    EXPECT_EQ(from_settings, 4u) << log;
    EXPECT_NE(log.find("\"text\":\"" + std::string(LinksFile::project_page()) + "\""),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace skv
