#pragma once
// The level selection screen: one level at a time with its objectives and preview, locked or
// open, and the loading panel that leads into the race.

#include <vector>

#include "common/component.hpp"
#include "common/game_object.hpp"

namespace skv {

class AdsManager;
class level_screen_fade_inout;

class level_selection : public Component {
  public:
    static constexpr float kStepPause = 0.35f;
    static constexpr float kLoadSeconds = 8;
    static constexpr float kAdSeconds = 4;

    // level_selection.onceAd, kept per world: true once an interstitial was asked for.
    struct Statics {
        bool onceAd = false;
    };

    Handle<GameObject> level_selection_cat, loading_cat;
    Handle<GameObject> prev_bg;  // the bike selection
    Handle<GameObject> next_level_btn, prev_level_btn;
    Handle<GameObject> lock_panel, tap_to_continue;
    std::vector<Handle<GameObject>> lev_num, objective;
    int total_level = 1;
    bool in_test_mode = false;

    // Button operations.
    void next_level();
    void prev_level();
    void play();
    void back();
    // Delayed-call targets.
    void invert_again();
    void loadlevelss();
    void showADsss();
    // Internal steps.
    void start();
    void show_lock();
    void enable_disable_next_prev_level_btn();

    void awake() override;
    void update() override;
    OpTable ops() const override;

    int current_level() const { return level_num; }
    bool loading() const;

  private:
    void show_level(int index, bool on);
    // The ad placement policy while its object is active; absent, nothing is shown.
    AdsManager* ads();

    int level_num = 1;
    bool again = false;
    bool initializer = false;
    Handle<level_screen_fade_inout> ls;
    Handle<AdsManager> ads_;  // looked up by its object's name until found
};

}  // namespace skv
