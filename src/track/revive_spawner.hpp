#pragma once
// Places the race's one revive token ahead of the player, 80 to 149 seconds into the race.

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/world.hpp"

namespace skv {

class revive_chance : public Component {
  public:
    static constexpr int kFirst = 80;
    static constexpr int kLast = 149;

    // Settings.
    Handle<GameObject> waypoint_parent;
    Handle<GameObject> player;  // the player's carrier, with hoMove
    Prefab prefeb;              // the revive token

    void gen();

    // Read-only views for tests and tools.
    int interval() const { return timer; }
    int spawned() const { return spawned_; }
    GameObject* last_copy() const { return obj.get(); }
    GameObject* last_waypoint() const { return pos.get(); }
    float last_lane_offset() const { return z_pos; }

    void on_start() override;
    OpTable ops() const override;

  private:
    Handle<GameObject> obj;
    Handle<GameObject> pos;
    float z_pos = 0;
    int timer = 0;
    int spawned_ = 0;
    bool warned_ = false;
};

}  // namespace skv
