#pragma once
// A timed spawner: places a shield pickup ahead of the player at random intervals, for the
// whole race.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/world.hpp"

namespace skv {

class shield_gen : public Component {
  public:
    // Settings.
    Handle<GameObject> waypoint_parent;
    Handle<GameObject> player;  // the player's carrier, with hoMove
    Prefab Health_prefeb;       // the shield pickup
    int min_time = 25;
    int max_time = 40;  // the interval is drawn up to one less

    void gen_shield();

    // Read-only views for tests and tools.
    int interval() const { return timer; }
    int spawned() const { return spawned_; }
    GameObject* last_copy() const { return obj.get(); }
    GameObject* last_waypoint() const { return pos.get(); }
    float last_lane_offset() const { return z_pos; }

    void on_start() override;
    OpTable ops() const override;

  private:
    void schedule();

    Handle<GameObject> obj;
    Handle<GameObject> pos;
    float z_pos = 0;
    int timer = 0;
    int spawned_ = 0;
    bool warned_ = false;
};

}  // namespace skv
