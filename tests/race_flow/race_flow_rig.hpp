/*
 * Gives the race flow tests a scene that needs no assets. FlowRig fills the store, registers the
 * scenes, loads Level_3 and steps one frame, so a test begins with the controls up. Both race
 * scenes run the same builder, which makes the popups first because the controller takes its next
 * level button from them. The rig's helper methods look objects up on each call, which keeps them
 * right after a scene change.
 */
#pragma once
// A race flow built in code: the popup manager on its canvas and the race controller with
// plain objects for its panels, in race scenes registered as "Level_3" and "Level_4".

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/audio_source.hpp"
#include "common/world.hpp"
#include "race_flow/race_controller.hpp"
#include "race_flow/result_popups.hpp"
#include "support/scene_fixtures.hpp"

namespace skv::test {

// Stands in for the bike's collision component: counts the revives it is asked for.
class retrive_probe : public Component {
  public:
    int calls = 0;
    void retrive() { ++calls; }
    // Makes retrive callable by name, which is how a component that does not know this class can
    // reach it.
    OpTable ops() const override {
        static constexpr OpEntry table[] = {op<&retrive_probe::retrive>("retrive")};
        return table;
    }
};

inline GameObject& child(World& w, GameObject& parent, std::string_view name, bool active = true) {
    GameObject& o = w.create_object(name, &parent);
    o.set_active(active);
    return o;
}

inline UiText& label(World& w, GameObject& parent, std::string_view name) {
    return child(w, parent, name).add_component<UiText>();
}

// The popup panels and boxes start hidden while the parts inside them start active, so opening a
// panel shows its parts unless one is turned off. The names matter, as the tests find objects by
// them.
inline void build_popups(World& w) {
    GameObject& root = w.create_object("Popups");
    auto& m = root.add_component<LoadingPopupsManager>();
    m.canvas = &root;
    m.adsbackgroundCanvas = &child(w, root, "ads background canvas");
    m.paused = &child(w, root, "paused", false);
    m.failed = &child(w, root, "failed", false);
    GameObject& completed = child(w, root, "completed", false);
    m.completed = &completed;
    m.completeTexture = &child(w, completed, "completeTexture");
    m.failedTexture = &child(w, completed, "failedTexture");
    // Not held by the manager: build_race finds it by its path under completed.
    child(w, completed, "next_level_button");
    GameObject& cash = child(w, root, "cashObject", false);
    m.cashObject = &cash;
    m.cash = &label(w, cash, "cash");
    GameObject& over = child(w, root, "overTakesObject", false);
    m.overTakesObject = &over;
    m.overTakes = &label(w, over, "overTakes");
    GameObject& cps = child(w, root, "checkPointsObject", false);
    m.checkPointsObject = &cps;
    m.checkPointsCleared = &child(w, cps, "checkPointsCleared");
    m.checkPointsFailed = &child(w, cps, "checkPointsFailed");
    GameObject& stars = child(w, root, "starsObject", false);
    m.starsObject = &stars;
    m.starsCleared = &child(w, stars, "starsCleared");
    m.starsFailed = &child(w, stars, "starsFailed");
    m.videoNotAvailableText = &child(w, root, "videoNotAvailableText", false);
}

inline void build_race(World& w) {
    build_popups(w);
    LoadingPopupsManager* kept = LoadingPopupsManager::instance(w);
    GameObject& handler = w.create_object("Canvas handler");
    auto& c = handler.add_component<handle_canvas_while_playing>();
    GameObject& play = w.create_object("play_mode");
    c.play_mode = &play;
    c.PauseButton = &child(w, play, "PauseButton").add_component<UiButton>();
    c.pause_mode = &w.create_object("pause_mode");
    c.death_mode = &w.create_object("death_mode");
    GameObject& result = w.create_object("level_complete_mode");
    c.level_complete_mode = &result;
    c.Star_obj_complete = &child(w, result, "Star_obj_complete", false);
    c.Star_obj_failed = &child(w, result, "Star_obj_failed", false);
    c.chkpoint_obj_failed = &child(w, result, "chkpoint_obj_failed", false);
    c.score_lev_complete = &label(w, result, "score_lev_complete");
    c.veh_crossed_lev_complete = &label(w, result, "veh_crossed_lev_complete");
    c.fireworks = &w.create_object("fireworks");
    GameObject& revive = w.create_object("Revive_pallet");
    // Hidden until the revive offer opens; its parts are created active and appear with it.
    revive.set_active(false);
    c.Revive_pallet = &revive;
    c.death_message = &label(w, revive, "death_message");
    c.revive_chances = &label(w, revive, "revive_chances");
    c.loading_text = &label(w, revive, "loading_text");
    c.Revive_bar = &child(w, revive, "Revive_bar").add_component<UiImage>();
    GameObject& bike = w.create_object("bike");
    bike.add_component<retrive_probe>();
    c.player_obj_to_retrive = &bike;
    // The button must come from the manager in use, which after a scene change need not be the
    // Popups object just built; the lookup by name serves only when there is no instance.
    GameObject& popups = kept ? kept->game_object() : *w.find_any("Popups");
    c.next_level_btn = popups.find("completed/next_level_button");
}

struct FlowRig {
    World w;
    explicit FlowRig(int tokens = 0, int sound_off = 0) {
        // The saved values go in before the load, so the race scene starts with them in place.
        w.store().set_int("Revive_chance", tokens);
        w.store().set_int("Sound", sound_off);
        // The registered order of the game: three menu-side scenes, then the races.
        w.scenes().add("bef_menu", [](World&) {});
        w.scenes().add("menu", [](World&) {});
        w.scenes().add("garage", [](World&) {});
        w.scenes().add("Level_3", [](World& world) { build_race(world); });
        w.scenes().add("Level_4", [](World& world) { build_race(world); });
        EXPECT_TRUE(w.load_scene_now("Level_3"));
        start_race();
    }
    // The controller starts, then the start panel's part: the controls show.
    void start_race() {
        step();
        w.find_any("play_mode")->set_active(true);
    }
    // Fetched anew on each call: every race scene builds its own controller, so do not keep the
    // reference across a load.
    handle_canvas_while_playing& controller() {
        auto* c = handle_canvas_while_playing::instance(w);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    LoadingPopupsManager& popups() {
        auto* m = LoadingPopupsManager::instance(w);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Uses find_any, which also finds hidden objects, so a missing object fails the test while a
    // hidden one just gives false. The object counts as shown when its whole parent chain is
    // active too.
    bool shown(std::string_view name) const {
        GameObject* o = w.find_any(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->active_in_hierarchy();
    }
    std::string text(std::string_view name) const {
        GameObject* o = w.find_any(name);
        UiText* t = o ? o->get_component<UiText>() : nullptr;
        EXPECT_NE(t, nullptr) << name;
        return t ? t->text : std::string();
    }
    // A key that was not saved reads as 0, the same as a saved 0.
    int saved(std::string_view key) { return w.store().get_int(key, 0); }
    float volume() { return w.statics<AudioListenerState>().volume; }
    void step(int n = 1) { run_frames(w, n); }
};

}  // namespace skv::test
