#pragma once
// Owns the world's path tweens and point tweens and advances them once per frame.

#include <string>
#include <vector>

#include "common/path_tween.hpp"
#include "common/point_tween.hpp"
#include "common/tween_handle.hpp"

namespace skv {

class TweenManager {
  public:
    TweenHandle create_path(Handle<GameObject> target, const std::vector<Vec3>& points,
                            const PathOptions& o, float value);
    // Moves the target to one point; it starts playing at once.
    TweenHandle create_point(Handle<GameObject> target, Vec3 to, const PointOptions& o,
                             float value);
    PathTween* get(TweenHandle h);
    PointTween* get_point(TweenHandle h);
    bool is_alive(TweenHandle h) const;
    bool is_complete(TweenHandle h) const;
    void kill(TweenHandle h);
    // Act on every tween whose target is the given object.
    void kill_target(const GameObject* target);
    void pause_target(const GameObject* target);
    void play_target(const GameObject* target);
    void kill_all();
    // Advances every playing tween by the scaled frame time (frame step 4). A point tween's
    // operations run here, after it has moved; tweens created by them start next frame.
    void step(float dt);
    size_t live_count() const;

  private:
    // Handles of point tweens carry this bit in their index.
    static constexpr uint32_t kPointBit = 0x80000000u;
    struct Slot {
        PathTween tween;
        uint32_t generation = 0;
        bool alive = false;
    };
    struct PointSlot {
        PointTween tween;
        uint32_t generation = 0;
        bool alive = false;
        bool fresh = false;  // created during this step
    };
    bool point_alive(TweenHandle h) const;
    void kill_point(uint32_t i);
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<PointSlot> points_;
    std::vector<uint32_t> free_points_;
    bool stepping_ = false;
    std::string call_;  // the name being called, kept apart from slots that may move
};

}  // namespace skv
