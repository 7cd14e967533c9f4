#pragma once
// A rider that plays a race through the player's input: swipes, and the buttons it presses.
//
// drive() runs before every world step and only feeds the world's input state (gestures, as
// a finger makes them) or presses an on-screen button (as an input script's "press NAME"
// does); it never writes game state. It reads the road through RoadView. Skill (0 to 1) sets
// how far it sees, how fast it reacts and how often it slips; every random choice comes from
// its own generator, so a (skill, seed) pair rides the same race again.

#include <cstdint>

#include "bot/road_view.hpp"
#include "common/handle.hpp"
#include "common/random.hpp"

namespace skv {

class GameObject;
class World;
class help_boost_slowdown;

struct BotSkill {
    float skill = 0.7f;

    // Path units ahead that the rider takes in.
    float sight() const;
    // Frames between seeing a reason to act and acting.
    int reaction_frames() const;
    // Chance that a new plan goes wrong (the wrong way, or not at all).
    float slip_chance() const;
    // Weight of pickups against a clear road.
    float greed() const;
};

class BotRider {
  public:
    // What the rider did, for tests and reports.
    struct Counts {
        int lane_changes = 0, slips = 0, boosts = 0, slow_motions = 0, tutorial_swipes = 0,
            revives = 0, presses = 0;
    };

    BotRider(float skill, uint64_t seed);
    void drive(World& world);

    const BotSkill& skill() const { return skill_; }
    const Counts& counts() const { return counts_; }
    const RoadView& view() const { return view_; }

  private:
    // True once `condition` has held for the reaction time; `since` keeps when it began.
    bool reacted(bool condition, long& since) const;
    bool press(World& world, const char* name);
    void buttons(World& world);
    bool tutorial(World& world);
    void steer(World& world);
    void effects(World& world);
    // Game seconds the rider sees ahead, and of free road in a lane within them.
    float horizon() const;
    float free_time(int lane) const;
    float lane_score(int lane, int current) const;
    float pickup_value(RoadView::Thing kind) const;

    BotSkill skill_;
    Random random_;
    RoadView view_;
    Counts counts_;
    long frame_ = 0;
    // Plans waiting for the reaction time: the lane wanted, and when it was first wanted.
    int plan_lane_ = 0;
    int plan_step_ = 0;  // the swipe the plan makes: -1 left, +1 right, 0 none (a slip)
    long plan_since_ = -1;
    long revive_since_ = -1, end_since_ = -1, page_since_ = -1, boost_since_ = -1, slow_since_ = -1;
    // The tutorial of the race scene, found again for each new bike.
    Handle<help_boost_slowdown> tutorial_;
    Handle<GameObject> tutorial_bike_;
    // Values read from the bike this frame.
    float fuel_ = 1;
    int health_ = 0, full_health_ = 0;
    bool shielded_ = false;
    bool cornered_ = false;  // a hit comes soon and no lane escapes it
};

}  // namespace skv
