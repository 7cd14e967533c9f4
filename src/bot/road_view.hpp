#pragma once
// What a rider sees of the road ahead: per lane, the nearest hazard and pickups within sight,
// measured along the bike's waypoint path.
//
// The things on the track are found by tag and kept as handles; the list is made again every
// kRescanFrames frames (spawners add pickups as the bike goes), so a frame only looks at the
// handles it keeps, not at every object of the scene.

#include <array>
#include <cstdint>
#include <vector>

#include "common/handle.hpp"
#include "common/math.hpp"
#include "ride/lane_spacing.hpp"

namespace skv {

class GameObject;
class World;
class colission;
class fueling;
class hoMove;
class player_speed_and_bend;
class swipe;

class RoadView {
  public:
    enum class Thing : unsigned char {
        traffic,
        hurdle,
        checkpoint,
        star,
        cash,
        fuel,
        shield,
        health_pack,
        boost,
        slow_motion,
        revive,
        stunt,
        count
    };
    static constexpr size_t kThings = size_t(Thing::count);
    static constexpr int kLanes = 3;
    static constexpr float kFar = 1e9f;
    static constexpr float kLaneOffset = kLaneSpacing;
    // Path distance between the centres of the bike and a hazard at which their boxes meet.
    static constexpr float kTrafficContact = 8.5f;
    static constexpr float kHurdleContact = 10.5f;
    // How far behind the bike a faster vehicle is watched.
    static constexpr float kRearSight = 60;
    // A thing counts in a lane when its sideways offset is this close to the lane's.
    static constexpr float kLaneHalfWidth = 6.5f;
    // A hazard between two lanes (a vehicle changing lanes) blocks both.
    static constexpr float kHazardHalfWidth = 8.5f;
    static constexpr int kRescanFrames = 20;
    static constexpr size_t kReserved = 1024;

    // Closing speed below which a vehicle ahead counts as keeping its distance.
    static constexpr float kSlowestClosing = 8;

    struct Lane {
        // Free road before the soonest hazard (0 or less: beside; a vehicle catching up from
        // behind counts by the road between them).
        float hazard = kFar;
        float hazard_time = kFar;  // game seconds until the bike meets it (0: beside)
        Thing hazard_kind = Thing::traffic;
        std::array<float, kThings> nearest{};  // path distance to the nearest thing of a kind
        int traffic = 0;                       // vehicles within sight
    };

    RoadView();

    // Reads the road for this frame; false while the world has no bike on a path.
    bool update(World& world, float sight);
    // Lanes 1 (left) to 3 (right).
    const Lane& lane(int n) const { return lanes_[size_t(n - 1)]; }
    // The lane nearest the bike's sideways offset.
    int bike_lane() const { return bike_lane_; }
    float bike_offset() const { return bike_offset_; }
    // The bike's speed along the path, units per game second.
    float bike_speed() const { return bike_speed_; }
    // The largest heading change of the path within `distance` ahead, in degrees.
    float turn_ahead(float distance) const;
    size_t tracked() const { return things_.size(); }

    GameObject* bike() const { return bike_.get(); }
    swipe* lanes() const { return swipe_.get(); }
    player_speed_and_bend* rider() const { return rider_.get(); }
    colission* contacts() const { return contacts_.get(); }
    fueling* tank() const { return tank_.get(); }

  private:
    struct Tracked {
        Handle<GameObject> object;
        Thing kind;
        float speed;  // a vehicle's carrier speed, read at the scan
    };
    bool bind(World& world);
    void rescan(World& world);
    void track(GameObject& obj);
    // The nearest point of `count` segments from `first` (xz plane): distance along the path
    // and sideways offset (positive to the right); false without segments.
    bool project(Vec3 p, int first, int count, int& segment, float& along, float& side) const;
    int segments() const;

    Handle<GameObject> bike_;
    Handle<swipe> swipe_;
    Handle<player_speed_and_bend> rider_;
    Handle<colission> contacts_;
    Handle<fueling> tank_;
    Handle<hoMove> mover_;
    std::vector<Vec3> points_;
    std::vector<float> along_;    // path distance at each point, and the length at the end
    std::vector<float> heading_;  // heading of each segment, degrees
    bool closed_ = false;
    std::vector<Tracked> things_;
    long frames_since_scan_ = 0;
    long frames_since_bind_ = kRescanFrames;  // frames since the last look for a bike
    int bike_segment_ = 0;
    float bike_along_ = 0;
    float bike_offset_ = 0;
    float bike_speed_ = 0;
    int bike_lane_ = 2;
    std::array<Lane, kLanes> lanes_{};
};

}  // namespace skv
