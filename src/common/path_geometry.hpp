#pragma once
// The shape of a path through points: the points and their arc-length table, built once and
// shared read-only by every tween that runs on it.

#include <cstdint>
#include <span>
#include <vector>

#include "common/math.hpp"

namespace skv {

enum class PathType : uint8_t { linear = 0, catmull_rom = 1 };

class PathGeometry {
  public:
    PathGeometry() = default;
    PathGeometry(std::span<const Vec3> points, PathType type, bool closed) {
        rebuild(points, type, closed);
    }
    // Lays the path anew; reuses the storage it has.
    void rebuild(std::span<const Vec3> points, PathType type, bool closed);

    bool same_as(std::span<const Vec3> points, PathType type, bool closed) const;
    static uint64_t hash_of(std::span<const Vec3> points, PathType type, bool closed);

    const std::vector<Vec3>& points() const { return points_; }
    PathType type() const { return type_; }
    bool closed() const { return closed_; }
    int segment_count() const;
    float total_length() const { return total_; }
    float length_at_point(int index) const;
    Vec3 point_at_length(float s) const {
        size_t hint = 0;
        return point_near(s, hint);
    }
    // point_at_length starting its search at a sample index, which it updates.
    Vec3 point_near(float s, size_t& hint) const;
    size_t memory_bytes() const;

  private:
    Vec3 segment_point(int seg, float t) const;

    std::vector<Vec3> points_;
    std::vector<float> table_;  // cumulative arc length per sample, kSamples per segment
    PathType type_ = PathType::catmull_rom;
    bool closed_ = false;
    float total_ = 0;
};

}  // namespace skv
