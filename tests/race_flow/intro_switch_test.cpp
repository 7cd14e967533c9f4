/*
 * Loads small scenes into one world and checks which group the switch shows, the intro or the game
 * play. The choice hangs on the ist_time flag, which belongs to the world and so outlives a scene
 * load: a race start reads and clears it, and the test sets it as the race controller would.
 * Ending the intro goes through Swtich_play_intro. The last test covers the listener volume, which
 * is set during the load.
 */
#include <gtest/gtest.h>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "race_flow/intro_switch.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {
namespace {

// A race scene reduced to its three groups and the switch; a plain scene for the menu.
void register_scenes(World& w) {
    w.scenes().add("menu", [](World& world) { world.create_object("menu_root"); });
    w.scenes().add("Level_1", [](World& world) {
        GameObject& sw = world.create_object("switch");
        auto& h = sw.add_component<handle_intro_and_play>();
        GameObject& track = world.create_object("track");
        // Starts hidden, so that finding it later proves the switch turned it on.
        track.set_active(false);
        h.track = &track;
        h.intro = &world.create_object("intro");
        h.game_play = &world.create_object("game_play");
    });
}

struct Shown {
    bool intro, game_play;
};

// Steps one frame so that the new scene's switch can start, then reads activity through find,
// which passes over inactive objects.
Shown shown(World& w) {
    w.step(kFrame);
    EXPECT_NE(w.find("track"), nullptr);
    return {w.find("intro") != nullptr, w.find("game_play") != nullptr};
}

TEST(HandleIntroAndPlay, TheIntroPlaysOnTheFirstRaceAndAfterMenuOrNextLevelNotAfterRestart) {
    World w;
    register_scenes(w);
    w.events().set_enabled(true);
    struct Step {
        const char* what;
        bool set_ist_time;  // what the race controller does before the load
        const char* scene;
        bool intro;
    };
    const Step steps[] = {
        {"first race of the run", false, "Level_1", true},
        {"restart", false, "Level_1", false},
        {"restart again", false, "Level_1", false},
        {"back to the menu", true, "menu", false},
        {"into a race from the menu", false, "Level_1", true},
        {"next level", true, "Level_1", true},
    };
    for (const Step& s : steps) {
        if (s.set_ist_time) handle_intro_and_play::ist_time(w) = true;
        ASSERT_TRUE(w.load_scene_now(s.scene)) << s.what;
        w.events().clear();
        // The menu has no switch to clear the flag, so the true set for this step is still there
        // when the next race loads and plays its intro.
        if (std::string_view(s.scene) == "menu") {
            w.step(kFrame);
            continue;
        }
        Shown g = shown(w);
        EXPECT_EQ(g.intro, s.intro) << s.what;
        EXPECT_EQ(g.game_play, !s.intro) << s.what;
        EXPECT_EQ(w.events().lines().find("intro_start") != std::string::npos, s.intro) << s.what;
        EXPECT_FALSE(handle_intro_and_play::ist_time(w)) << s.what;
    }
    // Counted over the whole run and not per scene: the first race, the one from the menu and the
    // next level make 3.
    EXPECT_EQ(w.statics<handle_intro_and_play::Statics>().intros_played, 3);
}

TEST(HandleIntroAndPlay, SwitchingShowsTheGamePlayOnceAndAgainHasNoEffect) {
    World w;
    register_scenes(w);
    w.events().set_enabled(true);
    ASSERT_TRUE(w.load_scene_now("Level_1"));
    w.step(kFrame);
    auto* h = w.find_component<handle_intro_and_play>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->intro_showing());
    // By name, as the intro's components call it.
    EXPECT_EQ(h->game_object().send_message("Swtich_play_intro"), 1);
    h->Swtich_play_intro();
    w.step(kFrame);
    EXPECT_EQ(w.find("intro"), nullptr);
    EXPECT_NE(w.find("game_play"), nullptr);
    const std::string& ev = w.events().lines();
    size_t first = ev.find("intro_end");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(ev.find("intro_end", first + 1), std::string::npos);
}

TEST(HandleIntroAndPlay, TheListenerIsSilentWhileSoundEffectsAreOff) {
    for (int sound : {0, 1, 2, -1}) {
        World w;
        register_scenes(w);
        w.store().set_int("Sound", sound);
        // Neither of the expected values, so the load itself must write the volume; no frame is
        // stepped before the check.
        w.statics<AudioListenerState>().volume = 0.5f;
        ASSERT_TRUE(w.load_scene_now("Level_1"));
        EXPECT_EQ(w.statics<AudioListenerState>().volume, sound ? 0.0f : 1.0f) << sound;
    }
}

}  // namespace
}  // namespace skv::test
