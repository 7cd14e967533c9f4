#pragma once
// The path mover: carries its object along a waypoint path, stretch by stretch, and at the
// end of the list stops, loops, turns back or reshuffles.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/component.hpp"
#include "common/path_tween.hpp"
#include "common/random.hpp"
#include "common/routine.hpp"
#include "ride/waypoint_messages.hpp"
#include "ride/waypoint_path.hpp"

namespace skv {

class hoMove : public Component {
  public:
    enum class TimeValue { time = 0, speed = 1 };
    enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };

    // Settings.
    Handle<PathManager> pathContainer;
    PathType pathtype = PathType::catmull_rom;
    bool onStart = false;
    bool moveToPath = false;
    bool closePath = false;
    bool orientToPath = false;
    bool local = false;
    float lookAhead = 0;
    float sizeToAdd = 0;
    std::vector<float> StopAtPoint;
    std::vector<MessageOptions> _messages;
    TimeValue timeValue = TimeValue::speed;
    float speed = 5;
    Ease easetype = Ease::linear;
    LoopType looptype = LoopType::loop;
    uint8_t lockAxis = kAxisNone;
    uint8_t lockPosition = kAxisNone;
    Handle<Animation> anim;
    std::string walkAnim, idleAnim;
    bool crossfade = false;

    // State read by other components.
    int currentPoint = 0;
    TweenHandle tween;

    // Control.
    void StartMove();
    void Stop();
    void Pause();
    void Resume();
    void Reset();
    void SetPath(PathManager* newPath);
    void ChangeSpeed(float value);
    GameObject* get_current_way_point() const;
    GameObject* get_way_point_for_cam() const;
    // A copy of the table: the list of tables may grow and move on the next call.
    MessageOptions GetMessageOption(int waypointID, int messageID);

    // Read-only views for tests and tools.
    std::span<const Vec3> points() const {
        return wpPos ? std::span<const Vec3>(wpPos->points()) : std::span<const Vec3>();
    }
    std::span<const Handle<GameObject>> path_waypoints() const {
        return waypoints ? std::span<const Handle<GameObject>>(*waypoints)
                         : std::span<const Handle<GameObject>>();
    }
    // The geometry the tween runs on, shared with the movers on the same points.
    const std::shared_ptr<const PathGeometry>& geometry() const { return wpPos; }
    float origin_speed() const { return originSpeed; }
    bool is_waiting() const { return waiting; }
    bool is_reversed() const { return repeat; }
    const std::vector<int>& random_order() const { return rndArray; }

    void awake() override;
    void on_start() override;
    OpTable ops() const override;

  private:
    void InitWaypoints();
    void CreateTween();
    void PlayWalk();
    void PlayIdle();
    void SendMessages();
    // True in the code of this mover's routine once a call it made has stopped it.
    bool stopped() const;
    void InitializeMessageOptions();
    MessageOptions& AddMessageToOption(MessageOptions& opt);
    Routine Move();
    // Runs the passes over the points; the first pass starts at stretch `first`.
    Routine NextWaypoint(int first);
    Routine WaitDelay();
    // The end of the list, after the closing stretch of a closed loop: true when another
    // pass follows.
    bool ReachedEnd();
    Routine MoveToPath();

    void SetPathObject(GameObject* path);
    // Lays the tween's points, `count` of them made by `point`, and takes the geometry through
    // them: shared with other movers, or this mover's own for an order of its own.
    template <class F>
    void lay_points(size_t count, F point, bool own);
    void place_on(Vec3 p);
    // Waypoint i's position as the tween runs through it (local or world, plus the height).
    Vec3 point_of(size_t i) const;
    float stop_time() const;
    int waypoint_count() const;

    // The path's waypoint list taken at start, and the points the tween runs through; both
    // are shared with the other movers on the same path.
    std::shared_ptr<const PathManager::WaypointList> waypoints;
    std::shared_ptr<const PathGeometry> wpPos;
    std::shared_ptr<const PathGeometry> wpPosBack;  // the other way of a ping-pong run
    std::shared_ptr<PathGeometry> ownPos;           // storage of a lead-in or a random order
    float originSpeed = 0;
    bool plugPath = false;
    bool waiting = false;
    bool repeat = false;
    Random rand;
    std::vector<int> rndArray;
    int rndIndex = 0;
};

}  // namespace skv
