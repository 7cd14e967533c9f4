#pragma once
// Owns the world's path tweens and point tweens, advances them once per frame and keeps the
// path geometries that tweens on the same points share.

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/path_tween.hpp"
#include "common/point_tween.hpp"
#include "common/tween_handle.hpp"

namespace skv {

class TweenManager {
  public:
    // A tween on a geometry of its own, laid through the points.
    TweenHandle create_path(Handle<GameObject> target, const std::vector<Vec3>& points,
                            const PathOptions& o, float value);
    // A tween on a geometry that others may share.
    TweenHandle create_path(Handle<GameObject> target, std::shared_ptr<const PathGeometry> geometry,
                            const PathOptions& o, float value);
    // The geometry through these points: the one already laid while any holder keeps it,
    // else a new one. Building a geometry allocates; finding one does not.
    std::shared_ptr<const PathGeometry> share_path(std::span<const Vec3> points, PathType type,
                                                   bool closed);
    size_t shared_path_count() const;
    // A buffer for laying out points before sharing them; its contents last until the next
    // user of the buffer.
    std::vector<Vec3>& scratch_points() { return scratch_; }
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
    std::unordered_multimap<uint64_t, std::weak_ptr<const PathGeometry>> shared_;
    size_t prune_at_ = 64;  // the cache is swept of dead geometries when it grows past this
    std::vector<Vec3> scratch_;
    bool stepping_ = false;
    std::string call_;  // the name being called, kept apart from slots that may move
};

}  // namespace skv
