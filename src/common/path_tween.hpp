#pragma once
// A tween that moves an object along a path through points, stretch by stretch.

#include <cstdint>
#include <memory>

#include "common/handle.hpp"
#include "common/math.hpp"
#include "common/path_geometry.hpp"

namespace skv {

class GameObject;

// Axis flags for locked rotation and position axes.
enum AxisFlags : uint8_t { kAxisNone = 0, kAxisX = 1, kAxisY = 2, kAxisZ = 4 };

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
    PathType type = PathType::catmull_rom;  // taken from the geometry when one is given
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
    // Runs on a shared geometry; its type and closedness replace those of the options.
    void build(Handle<GameObject> target, std::shared_ptr<const PathGeometry> geometry,
               const PathOptions& o, float value);
    // Lets go of the geometry (a killed tween keeps no path alive).
    void release() { geo_.reset(); }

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
    const PathGeometry& geometry() const { return *geo_; }
    const std::shared_ptr<const PathGeometry>& shared_geometry() const { return geo_; }
    float total_length() const { return geo_->total_length(); }
    float length_at_point(int index) const { return geo_->length_at_point(index); }
    Vec3 point_at_length(float s) const { return geo_->point_at_length(s); }
    size_t point_count() const { return geo_->points().size(); }
    float distance_along() const { return s_; }
    GameObject* target() const { return target_.get(); }

  private:
    void anchor(GameObject& target);
    void apply(GameObject& target);

    Handle<GameObject> target_;
    std::shared_ptr<const PathGeometry> geo_;
    PathOptions opt_;
    float value_ = 1;
    float time_scale_ = 1;
    float s_ = 0, s_start_ = 0, s_end_ = 0, elapsed_ = 0;
    float overflow_ = 0;                    // distance the completing frame ran past the end
    size_t cursor_ = 0, ahead_cursor_ = 0;  // sample intervals of the last lookups
    Vec3 offset_;
    bool anchored_ = false, playing_ = false, complete_ = false;
};

}  // namespace skv
