/*
 * Switches the pause, failed and level-complete popups on and off together with the result objects
 * they share, and passes button presses on to handle_canvas_while_playing. One manager is held in
 * run-wide shared state and kept across scene loads; a later copy destroys its own object in
 * awake. The show methods finish with canvasReset, while disableAll only hides. A popup can also
 * be drawn at random from one of two lists, filtered by the switches in the same shared state.
 */
#include "race_flow/result_popups.hpp"

#include "common/world.hpp"
#include "progress/operation_names.hpp"
#include "race_flow/race_controller.hpp"

namespace skv {

namespace {

void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->set_active(on);
}

// Ends with the object active even if it was hidden before the call.
void toggle(const Handle<GameObject>& h) {
    if (GameObject* o = h.get()) {
        o->set_active(false);
        o->set_active(true);
    }
}

// Scenes below this index in the registered order are menu-side scenes.
constexpr int kFirstRaceSceneIndex = 3;

}  // namespace

OpTable LoadingPopupsManager::ops() const {
    static constexpr OpEntry table[] = {
        op<&LoadingPopupsManager::disableAll>(ops::disableAll),
        op<&LoadingPopupsManager::canvasReset>(ops::canvasReset),
        op<&LoadingPopupsManager::resume>(ops::resume),
        op<&LoadingPopupsManager::restart>(ops::restart),
        op<&LoadingPopupsManager::menu>(ops::menu),
        op<&LoadingPopupsManager::nextLevel>(ops::nextLevel),
        op<&LoadingPopupsManager::skip>(ops::skip),
        op<&LoadingPopupsManager::videoNotAvailable>(ops::videoNotAvailable),
    };
    return table;
}

// Null until a manager's awake has registered itself, so callers must check the result.
LoadingPopupsManager* LoadingPopupsManager::instance(World& w) {
    return w.statics<shared>()._instance.get();
}

std::vector<LoadingPopupsManager::BoleanValue>& LoadingPopupsManager::boolean_settings(World& w) {
    return w.statics<shared>()._BoleanValues;
}

void LoadingPopupsManager::awake() {
    shared& s = world().statics<shared>();
    LoadingPopupsManager* kept = s._instance.get();
    if (!kept) {
        s._instance = this;
        world().dont_destroy_on_load(game_object());
    } else if (kept != this) {
        world().destroy(game_object());
    }
    if (!test) world().log().info("test is null");
}

void LoadingPopupsManager::showPause(bool show) {
    set_active(paused, show);
    set_active(cashObject, show);
    set_active(overTakesObject, show);
    canvasReset();
}

// The cash and overtakes objects are shared by the popups, so hiding one popup also hides them
// under another. Hide the old popup before showing the new one.
void LoadingPopupsManager::showLevelFailed(bool show) {
    set_active(failed, show);
    set_active(cashObject, show);
    set_active(overTakesObject, show);
    canvasReset();
}

void LoadingPopupsManager::showLevelComplete(bool show) {
    set_active(completed, show);
    set_active(cashObject, show);
    set_active(overTakesObject, show);
    set_active(checkPointsObject, show);
    set_active(starsObject, show);
    canvasReset();
}

void LoadingPopupsManager::disableAll() {
    for (const Handle<GameObject>* h : {&paused, &failed, &completed, &checkPointsObject,
                                        &overTakesObject, &cashObject, &starsObject})
        set_active(*h, false);
}

void LoadingPopupsManager::canvasReset() {
    toggle(canvas);
    toggle(adsbackgroundCanvas);
}

// Like the other buttons, does nothing while no race controller is registered.
void LoadingPopupsManager::resume() {
    if (auto* c = handle_canvas_while_playing::instance(world())) c->Pause_resume();
}

void LoadingPopupsManager::restart() {
    if (auto* c = handle_canvas_while_playing::instance(world())) c->reset();
}

void LoadingPopupsManager::menu() {
    if (auto* c = handle_canvas_while_playing::instance(world())) c->move_to_menu();
}

void LoadingPopupsManager::nextLevel() {
    if (auto* c = handle_canvas_while_playing::instance(world())) c->load_next_level();
}

void LoadingPopupsManager::videoNotAvailable() {
    start_routine(blink_video_not_available());
}

// Shows the text on even steps and hides it on odd ones: on at 0, 1 and 2 s, off at 0.5, 1.5 and
// 2.5 s, so it ends hidden. Real seconds keep it blinking while game time stands.
Routine LoadingPopupsManager::blink_video_not_available() {
    for (int i = 0; i < 6; ++i) {
        set_active(videoNotAvailableText, i % 2 == 0);
        co_await wait_real_seconds(kBlinkSeconds);
    }
}

// Returns null when no candidate is switched on. With three candidates and switches {on, off},
// only candidate 0 stays: 1 is off and 2 has no switch.
GameObject* LoadingPopupsManager::getRandomPopup() {
    const bool menu_side = world().scene_index() < kFirstRaceSceneIndex;
    const std::vector<Handle<GameObject>>& source =
        menu_side ? loadingPopupsMenu : loadingPopupsGamePlay;
    // Works on a copy so the configured list stays whole. Erasing from the back keeps the lower
    // indices of the copy in line with the switches.
    tempList = source;
    const std::vector<BoleanValue>& switches = boolean_settings(world());
    // A candidate without a switch of its own counts as switched off.
    for (size_t i = source.size(); i-- > 0;)
        if (i >= switches.size() || !switches[i].defaultValue)
            tempList.erase(tempList.begin() + long(i));
    world().log().info("list length: " + std::to_string(tempList.size()));
    if (tempList.empty()) return nullptr;
    // Both ends of the range can be drawn, hence the size less one.
    int pick = world().random().range_int(0, int(tempList.size()) - 1);
    return tempList[size_t(pick)].get();
}

}  // namespace skv
