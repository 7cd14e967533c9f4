#pragma once
// A tween that moves an object along a path through points, stretch by stretch.

#include <cstdint>
#include <vector>

#include "common/handle.hpp"
#include "common/math.hpp"

namespace skv {

class GameObject;

// Axis flags for locked rotation and position axes.
enum AxisFlags : uint8_t { kAxisNone = 0, kAxisX = 1, kAxisY = 2, kAxisZ = 4 };

enum class PathType : uint8_t { linear = 0, catmull_rom = 1 };

enum class Ease : uint8_t {
    linear,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_out_sine
};
float apply_ease(Ease e, float t);

struct PathOptions {
    PathType type = PathType::catmull_rom;
    bool relative = true;  // anchored at the target's position when the tween first plays
    bool closed = false;   // runs on from the last point back to the first
    bool orient = false;   // faces along the path
    float look_ahead = 0;  // fraction of the path's length looked ahead when oriented
    uint8_t lock_rotation = kAxisNone;
    uint8_t lock_position = kAxisNone;
    bool local = false;        // drives the local position instead of the world position
    bool speed_based = true;   // `value` is a speed in units per second, else a duration
    Ease ease = Ease::linear;  // time-based tweens only
};

class PathTween {
  public:
    void build(Handle<GameObject> target, const std::vector<Vec3>& points, const PathOptions& o,
               float value);

    // Control.
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    bool is_playing() const { return playing_; }
    bool is_complete() const { return complete_; }
    void set_time_scale(float s) { time_scale_ = s > 0 ? s : 0; }
    float time_scale() const { return time_scale_; }
    // Restricts the run to the stretch between two points (-1: first point as start, last
    // point as end, the closing point on a closed path) and puts the tween at its start; a
    // stretch that continues the one just completed keeps the distance run past its end.
    void use_partial_path(int start_index, int end_index);

    // Advances by scaled frame time and moves the target; false once the target is gone.
    bool advance(float dt);

    // Geometry of the path (without the anchor offset).
    float total_length() const { return total_; }
    float length_at_point(int index) const;
    Vec3 point_at_length(float s) const;
    size_t point_count() const { return points_.size(); }
    float distance_along() const { return s_; }
    GameObject* target() const { return target_.get(); }

  private:
    int segment_count() const;
    Vec3 segment_point(int seg, float t) const;
    // point_at_length starting its search at a sample index, which it updates.
    Vec3 point_near(float s, size_t& hint) const;
    void anchor(GameObject& target);
    void apply(GameObject& target);

    Handle<GameObject> target_;
    std::vector<Vec3> points_;
    std::vector<float> table_;  // cumulative arc length per sample, kSamples per segment
    PathOptions opt_;
    float value_ = 1;
    float total_ = 0;
    float time_scale_ = 1;
    float s_ = 0, s_start_ = 0, s_end_ = 0, elapsed_ = 0;
    float overflow_ = 0;
    size_t cursor_ = 0, ahead_cursor_ = 0;  // sample intervals of the last lookups  // distance the
                                            // completing frame ran past the stretch's end
    Vec3 offset_;
    bool anchored_ = false, playing_ = false, complete_ = false;
};

}  // namespace skv
