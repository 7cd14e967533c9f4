/*
 * Turns a list of straights and circular turns into a path on the ground plane and answers where a
 * given distance along it lies. The constructor chains the segments from the origin at heading 0,
 * storing for each its start pose, start distance and length. `pose_in` works out a point within
 * one such piece, and `pose_at`, `waypoints` and `sample` are built on it. Headings are in
 * degrees: 0 faces +z and 90 faces +x.
 */
#include "formats/track_layout.hpp"

#include <algorithm>
#include <cmath>

namespace skv {

namespace {
constexpr double kRad = 3.14159265358979323846 / 180.0;
}

Vec3 TrackLayout::forward(float heading) {
    double h = double(heading) * kRad;
    return {float(std::sin(h)), 0, float(std::cos(h))};
}

Vec3 TrackLayout::right(float heading) {
    double h = double(heading) * kRad;
    return {float(std::cos(h)), 0, float(-std::sin(h))};
}

TrackLayout::TrackLayout(const std::vector<TrackSegment>& segments) {
    double s = 0, x = 0, z = 0, heading = 0;
    pieces_.reserve(segments.size());
    for (const TrackSegment& seg : segments) {
        Piece p;
        p.segment = seg;
        p.start_distance = s;
        p.x = x;
        p.z = z;
        p.heading = heading;
        p.length = seg.kind == TrackSegment::Kind::straight
                       ? double(seg.length)
                       : double(seg.radius) * double(seg.angle) * kRad;
        pieces_.push_back(p);
        if (seg.kind == TrackSegment::Kind::right) heading += double(seg.angle);
        if (seg.kind == TrackSegment::Kind::left) heading -= double(seg.angle);
        // The end in double precision, so that long tracks close exactly.
        if (seg.kind == TrackSegment::Kind::straight) {
            x = p.x + std::sin(p.heading * kRad) * p.length;
            z = p.z + std::cos(p.heading * kRad) * p.length;
        } else {
            // The sign mirrors the right-turn formulas for a left turn. A right turn of radius 10
            // and angle 90 from the origin has its centre at (10, 0) in x and z, and ends at (10,
            // 10) with heading 90.
            double sign = seg.kind == TrackSegment::Kind::right ? 1 : -1;
            double r = double(seg.radius);
            double h0 = p.heading * kRad, h1 = heading * kRad;
            // Centre to the right (right turn) or left (left turn) of the start pose.
            double cx = p.x + sign * r * std::cos(h0), cz = p.z - sign * r * std::sin(h0);
            x = cx - sign * r * std::cos(h1);
            z = cz + sign * r * std::sin(h1);
        }
        s += p.length;
    }
    total_ = float(s);
    end_.position = {float(x), 0, float(z)};
    // The second `fmod` handles negative headings: -90 becomes 270, and 450 becomes 90.
    end_.heading = float(std::fmod(std::fmod(heading, 360.0) + 360.0, 360.0));
}

// `d` is measured from the start of the piece, not of the track, and is not clamped here.
TrackLayout::Pose TrackLayout::pose_in(const Piece& p, double d) const {
    const TrackSegment& seg = p.segment;
    double h0 = p.heading * kRad;
    if (seg.kind == TrackSegment::Kind::straight) {
        return {{float(p.x + std::sin(h0) * d), 0, float(p.z + std::cos(h0) * d)},
                float(p.heading)};
    }
    double sign = seg.kind == TrackSegment::Kind::right ? 1 : -1;
    double r = double(seg.radius);
    double cx = p.x + sign * r * std::cos(h0), cz = p.z - sign * r * std::sin(h0);
    // Arc length over radius is the angle turned in radians; dividing by `kRad` makes it degrees.
    // With r = 10, d = 7.854 turns about 45 degrees.
    double h = p.heading + sign * (d / r) / kRad;
    double h1 = h * kRad;
    Pose out;
    out.position = {float(cx - sign * r * std::cos(h1)), 0, float(cz + sign * r * std::sin(h1))};
    out.heading = float(std::fmod(std::fmod(h, 360.0) + 360.0, 360.0));
    return out;
}

TrackLayout::Pose TrackLayout::pose_at(float distance) const {
    if (pieces_.empty()) return {};
    double d = std::clamp(double(distance), 0.0, double(total_));
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        // A distance exactly on a joint belongs to the earlier piece. The last piece takes
        // whatever remains, since `total_` is rounded to float and may lie slightly past the sum
        // in doubles; the `min` then holds the result at the piece's end.
        if (d <= p.start_distance + p.length || i + 1 == pieces_.size())
            return pose_in(p, std::min(d - p.start_distance, p.length));
    }
    return end_;
}

float TrackLayout::closing_gap() const {
    // The track starts at the origin, so the length of the end position is the distance between
    // end and start.
    return end_.position.length();
}

float TrackLayout::closing_heading_error() const {
    float h = end_.heading;
    // The start heading is 0, so this is the smaller angle back to it: 350 gives 10.
    return h > 180 ? 360 - h : h;
}

int TrackLayout::stretches(const Piece& p, float spacing) const {
    // Rounds to the nearest count, so stretches can be a little longer or shorter than `spacing`:
    // 24 at 10 gives 2 of 12. Turns may then get more, so that none bends beyond the limit.
    // `spacing` must be above zero.
    double n = std::round(p.length / double(spacing));
    if (p.segment.kind != TrackSegment::Kind::straight)
        n = std::max(n, std::ceil(double(p.segment.angle) / double(kMaxTurnPerStretch)));
    return std::max(1, int(n));
}

std::vector<TrackWaypoint> TrackLayout::waypoints(float spacing, bool closed) const {
    std::vector<TrackWaypoint> out;
    for (const Piece& p : pieces_) {
        const char* name = p.segment.kind == TrackSegment::Kind::right  ? "r"
                           : p.segment.kind == TrackSegment::Kind::left ? "l"
                                                                        : "Waypoint";
        int n = stretches(p, spacing);
        // Stops short of k = n, because the piece's end is the next one's start and would appear
        // twice.
        for (int k = 0; k < n; ++k) {
            Pose pose = pose_in(p, p.length * double(k) / double(n));
            out.push_back({pose.position, pose.heading, name});
        }
    }
    // On a closed track the end meets the first waypoint, so only an open one gets a final point.
    if (!closed && !pieces_.empty()) out.push_back({end_.position, end_.heading, "Waypoint"});
    return out;
}

std::vector<Vec3> TrackLayout::sample(float step, bool closed) const {
    std::vector<Vec3> out;
    for (const Piece& p : pieces_) {
        // Rounds up, unlike `stretches`, so points are at most `step` apart along the path; turns
        // also get one at least every 5 degrees, 18 for a quarter turn.
        int n = std::max(1, int(std::ceil(p.length / double(step))));
        if (p.segment.kind != TrackSegment::Kind::straight)
            n = std::max(n, int(std::ceil(double(p.segment.angle) / 5.0)));
        for (int k = 0; k < n; ++k)
            out.push_back(pose_in(p, p.length * double(k) / double(n)).position);
    }
    if (!closed && !pieces_.empty()) out.push_back(end_.position);
    return out;
}

}  // namespace skv
