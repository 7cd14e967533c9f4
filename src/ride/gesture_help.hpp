#pragma once
// The one-time tutorial pages that introduce the boost and slow-motion gestures.

#include <array>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/math.hpp"
#include "ride/step_order.hpp"

namespace skv {

class SavedStore;

class help_boost_slowdown : public Component {
  public:
    // Settings.
    Handle<GameObject> play_cat;                         // the in-play heads-up group
    Handle<GameObject> help_cat_main;                    // the tutorial panel
    std::array<Handle<GameObject>, 2> help_nested_cats;  // [0] boost page, [1] slow-motion page
    Handle<GameObject> boost_pallet, slow_down_pallet;
    int swape_distt = 50;
    // The pages' delays count from start_tutorial_clock (the ride's start) instead of from
    // creation.
    bool wait_for_ride = false;

    void boost_motion_help();
    void slow_motion_help();
    void start_tutorial_clock();

    bool boost_help_scheduled() const { return flag; }
    // What the boost page gives a player: two revive tokens and three charges of each kind.
    static void give_tutorial_gifts(SavedStore& store);

    void awake() override;
    void update() override;
    int update_order() const override { return step_order::tutorial; }
    OpTable ops() const override;

  private:
    static void show(const Handle<GameObject>& o, bool on);
    bool in_play() const;
    void show_charges();

    Vec2 start_point, end_point, current_swipe_dir;
    bool flag = false;
    bool clock_started_ = false;
};

}  // namespace skv
