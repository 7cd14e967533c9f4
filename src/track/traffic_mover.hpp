#pragma once
// The traffic waypoint mover: drives its carrier from waypoint to waypoint, one point tween
// at a time, and decides at each arrival where to go next.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/animation.hpp"
#include "common/component.hpp"
#include "common/path_tween.hpp"
#include "common/point_tween.hpp"
#include "common/random.hpp"
#include "common/routine.hpp"
#include "ride/waypoint_messages.hpp"
#include "ride/waypoint_path.hpp"

namespace skv {

class iMove : public Component {
  public:
    enum class TimeValue { time = 0, speed = 1 };
    enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };
    enum class LockAxisType { none = 0, X = 1, Y = 2, Z = 3 };

    // Settings.
    Handle<PathManager> pathContainer;
    int currentPoint = 0;
    bool onStart = false;  // also the running flag: start() sets it, Stop() clears it
    bool moveToPath = false;
    bool orientToPath = false;
    float smoothRotation = 0;
    float sizeToAdd = 0;
    std::vector<float> StopAtPoint;
    std::vector<MessageOptions> _messages;
    TimeValue timeValue = TimeValue::speed;
    float speed = 5;
    Ease easetype = Ease::linear;
    LoopType looptype = LoopType::loop;
    LockAxisType lockAxis = LockAxisType::none;
    Handle<Animation> anim;
    std::string walkAnim, idleAnim;
    bool crossfade = false;

    // Control.
    void StartMove();
    void start();
    void Stop();
    void Reset();
    void SetPath(PathManager* newPath);
    void ChangeSpeed(float value);
    GameObject* get_current_way_point() const;
    // A copy of the table: the list of tables may grow and move on the next call.
    MessageOptions GetMessageOption(int waypointID, int messageID);

    // Read-only views for tests and tools.
    std::span<const Handle<GameObject>> path_waypoints() const {
        return waypoints ? std::span<const Handle<GameObject>>(*waypoints)
                         : std::span<const Handle<GameObject>>();
    }
    bool is_reversed() const { return repeat; }
    Vec3 start_rotation() const { return startRot; }
    TweenHandle move_tween() const { return tween; }

    void awake() override;
    void on_start() override;
    OpTable ops() const override;

  private:
    void Move(int point);
    Routine NextWaypoint();
    void SendMessages();
    void InitializeMessageOptions();
    MessageOptions& AddMessageToOption(MessageOptions& opt);
    void LockAxis();
    void PlayWalk();
    void PlayIdle();
    void SetPathObject(GameObject* path);
    Vec3 point_of(int i) const;
    int waypoint_count() const;

    bool stopped() const;
    int count() const { return waypoints ? int(waypoints->size()) : 0; }

    // The path's waypoint list taken at each start, shared with the other movers on it.
    std::shared_ptr<const PathManager::WaypointList> waypoints;
    bool repeat = false;
    Vec3 startRot;
    TweenHandle tween;
    Random rand;
};

}  // namespace skv
