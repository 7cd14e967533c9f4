#pragma once
// The parts the pickup spawners share: what they place by, the last copy, the counting
// spawners' collected count and the timed spawners' intervals.

#include <string_view>

#include "common/component.hpp"
#include "common/game_object.hpp"
#include "common/ui_text.hpp"
#include "common/world.hpp"
#include "track/pickup_placement.hpp"

namespace skv {

// Places copies ahead of the player and keeps the last one.
class placing_spawner : public Component {
  public:
    // Settings.
    Handle<GameObject> waypoint_parent;
    Handle<GameObject> player;  // the player's carrier, with hoMove

    // Read-only views for tests and tools.
    GameObject* last_copy() const { return obj.get(); }
    GameObject* last_waypoint() const { return pos.get(); }
    float last_lane_offset() const { return z_pos; }

  protected:
    // Places one copy of `prefab` `height` above the road; false when nothing is placed.
    // `spawner` names the class in the log, `what` the pickup in the "spawn" event.
    bool place(std::string_view spawner, std::string_view what, const Prefab& prefab, float height,
               PickupPlacement::Turn turn);

    Handle<GameObject> pos;
    Handle<GameObject> obj;
    float z_pos = 0;

  private:
    bool warned_ = false;
};

// Places up to a number of copies, one per interval, and counts the pickups collected.
class counting_spawner : public placing_spawner {
  public:
    // Settings.
    Handle<GameObject> particles;
    Handle<GameObject> obj_completed;
    Handle<UiText> obj_completed_text;

    void deactive_particle();
    void deactive_obj_completed();

  protected:
    // After a copy: counts it in `gen`, draws the next interval from `lo` to `hi` into
    // `interval` and schedules `call` after it.
    void placed(int& gen, int& interval, int lo, int hi, std::string_view call);
    // One pickup collected: counts it in `got` and shows it on `label` with the burst; at
    // `target` the banner says `objective`.
    void collected(int& got, UiText* label, int target, std::string_view objective);
};

// Places copies at random intervals, without counting what is collected.
class timed_spawner : public placing_spawner {
  public:
    // Read-only views for tests and tools.
    int interval() const { return timer; }
    int spawned() const { return spawned_; }

  protected:
    // Draws the interval from `lo` to `hi` and schedules `call` after it.
    void schedule(int lo, int hi, std::string_view call);
    // Places one copy and counts it; false when nothing is placed.
    bool place_counted(std::string_view spawner, std::string_view what, const Prefab& prefab,
                       float height, PickupPlacement::Turn turn);

    int timer = 0;

  private:
    int spawned_ = 0;
};

}  // namespace skv
