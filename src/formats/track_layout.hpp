#pragma once
// The centre line of a track built from its segments: poses along it, the waypoints of the
// player's path and whether a closed track ends where it began.
//
// The track starts at the origin heading +z, on the ground (y = 0). Headings are yaw angles
// in degrees: 0 is +z, 90 is +x, so a right turn adds to the heading.

#include <vector>

#include "formats/level_settings.hpp"

namespace skv {

class TrackLayout {
  public:
    // A closed track must end within this distance of the start, heading the same way.
    static constexpr float kCloseTolerance = 1.0f;
    static constexpr float kHeadingTolerance = 1.0f;
    // A turn gets at least one waypoint per this many degrees, so the path keeps its shape.
    static constexpr float kMaxTurnPerStretch = 30.0f;

    struct Pose {
        Vec3 position;
        float heading = 0;
    };

    explicit TrackLayout(const std::vector<TrackSegment>& segments);

    float length() const { return total_; }
    // The pose at a distance along the centre line, clamped to [0, length].
    Pose pose_at(float distance) const;
    Pose end() const { return end_; }

    // How far the end is from the start, and the difference of headings in degrees.
    float closing_gap() const;
    float closing_heading_error() const;
    bool closes() const {
        return closing_gap() <= kCloseTolerance && closing_heading_error() <= kHeadingTolerance;
    }

    // Waypoints about every `spacing` units, each named after the stretch that leaves it:
    // "r" on right turns, "l" on left turns, "Waypoint" elsewhere. An open track ends with a
    // waypoint at its end; a closed one does not repeat its start.
    std::vector<TrackWaypoint> waypoints(float spacing, bool closed) const;
    // Points along the centre line about every `step` units (for the road's mesh).
    std::vector<Vec3> sample(float step, bool closed) const;

    static Vec3 forward(float heading);
    static Vec3 right(float heading);

  private:
    struct Piece {
        TrackSegment segment;
        double start_distance = 0, length = 0;
        double x = 0, z = 0, heading = 0;  // start pose
    };
    Pose pose_in(const Piece& p, double d) const;
    int stretches(const Piece& p, float spacing) const;

    std::vector<Piece> pieces_;
    float total_ = 0;
    Pose end_;
};

}  // namespace skv
