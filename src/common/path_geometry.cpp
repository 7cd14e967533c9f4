/*
 * Turns a list of points into a path that can be sampled by distance travelled. rebuild() copies
 * the points and fills a table of running lengths; point_near() looks a distance up there and
 * passes the segment and its parameter to segment_point(), which evaluates a straight line or a
 * Catmull-Rom curve. Table and points must stay in step, so new points go in through rebuild().
 */
#include "common/path_geometry.hpp"

#include <algorithm>
#include <cstring>

namespace skv {

namespace {
constexpr int kSamples = 64;

// Yields p1 at t = 0 and p2 at t = 1, so neighbouring segments meet; p0 and p3 just shape the
// bend.
Vec3 catmull_rom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

void PathGeometry::rebuild(std::span<const Vec3> points, PathType type, bool closed) {
    points_.assign(points.begin(), points.end());
    type_ = type;
    closed_ = closed;
    int segs = segment_count();
    // One entry per sample plus a leading 0: 3 segments make 193 entries, and entry sg * kSamples
    // is the length at the start of segment sg.
    table_.assign(size_t(segs * kSamples + 1), 0.0f);
    float acc = 0;
    for (int sg = 0; sg < segs; ++sg) {
        Vec3 prev = segment_point(sg, 0);
        for (int k = 1; k <= kSamples; ++k) {
            Vec3 p = segment_point(sg, float(k) / kSamples);
            acc += distance(prev, p);
            table_[size_t(sg * kSamples + k)] = acc;
            prev = p;
        }
    }
    total_ = acc;
}

bool PathGeometry::same_as(std::span<const Vec3> points, PathType type, bool closed) const {
    if (type != type_ || closed != closed_ || points.size() != points_.size()) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x != points_[i].x || points[i].y != points_[i].y ||
            points[i].z != points_[i].z)
            return false;
    return true;
}

uint64_t PathGeometry::hash_of(std::span<const Vec3> points, PathType type, bool closed) {
    // FNV-1a over the coordinates' bits.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    mix(uint32_t(type) | (closed ? 0x100u : 0u));
    for (const Vec3& p : points)
        for (float f : {p.x, p.y, p.z}) {
            uint32_t bits;
            // The hash takes bits, not values, so 0.0 and -0.0 hash differently though same_as()
            // finds them equal.
            std::memcpy(&bits, &f, sizeof bits);
            mix(bits);
        }
    return h;
}

int PathGeometry::segment_count() const {
    int n = int(points_.size());
    if (n < 2) return 0;
    // A closed path has one more segment, from the last point back to the first.
    return closed_ ? n : n - 1;
}

Vec3 PathGeometry::segment_point(int seg, float t) const {
    // seg is in [0, segment_count()), so its neighbours lie at most two places outside the
    // list: a closed path wraps them by one addition or subtraction, an open one extends
    // its end stretches.
    const int n = int(points_.size());
    const Vec3* p = points_.data();
    Vec3 a, b, before, after;
    if (closed_) {
        int i1 = seg + 1 < n ? seg + 1 : seg + 1 - n;
        a = p[seg];
        b = p[i1];
        if (type_ == PathType::linear) return a + (b - a) * t;
        int i0 = seg > 0 ? seg - 1 : n - 1;
        int i2 = i1 + 1 < n ? i1 + 1 : i1 + 1 - n;
        before = p[i0];
        after = p[i2];
    } else {
        a = p[seg];
        b = p[seg + 1];
        if (type_ == PathType::linear) return a + (b - a) * t;
        // Mirrors the second point through the first: ends at x = 1 and x = 3 put the missing
        // neighbour at x = -1.
        before = seg > 0 ? p[seg - 1] : p[0] * 2.0f - p[1];
        after = seg + 2 < n ? p[seg + 2] : p[n - 1] * 2.0f - p[n - 2];
    }
    return catmull_rom(before, a, b, after, t);
}

float PathGeometry::length_at_point(int index) const {
    int segs = segment_count();
    // index may equal segs, which gives the whole length; on a closed path that is the first point
    // reached again.
    index = std::clamp(index, 0, segs);
    return table_.empty() ? 0.0f : table_[size_t(index * kSamples)];
}

Vec3 PathGeometry::point_near(float s, size_t& hint) const {
    if (points_.empty()) return {};
    int segs = segment_count();
    if (segs == 0) return points_[0];
    s = std::clamp(s, 0.0f, total_);
    // Find the sample interval [lo, lo + 1] holding s: walk from the hint when it is close
    // (a tween moves a little each frame), else search.
    size_t last = table_.size() - 1;
    // Keeps lo + 1 inside the table even when the hint comes from a longer path.
    size_t lo = std::min(hint, last - 1);
    if (table_[lo] <= s && s <= table_[lo + 1]) {
    } else if (lo + 2 <= last && table_[lo + 1] <= s && s <= table_[lo + 2]) {
        ++lo;
    } else {
        // upper_bound finds the first entry above s. At the very end there is none, and the clamp
        // then picks the last interval.
        auto it = std::upper_bound(table_.begin(), table_.end(), s);
        size_t hi =
            size_t(std::clamp<std::ptrdiff_t>(it - table_.begin(), 1, std::ptrdiff_t(last)));
        lo = hi - 1;
    }
    hint = lo;
    float span = table_[lo + 1] - table_[lo];
    // Coinciding samples give a span of 0, which must not be divided by.
    float f = span > 1e-9f ? (s - table_[lo]) / span : 0.0f;
    int seg = int(lo) / kSamples;
    // With lo = 70 and f = 0.5, seg is 1 and t is (6 + 0.5) / 64, about 0.102.
    float t = (float(int(lo) % kSamples) + f) / kSamples;
    if (seg >= segs) {
        seg = segs - 1;
        t = 1;
    }
    return segment_point(seg, t);
}

size_t PathGeometry::memory_bytes() const {
    return sizeof(*this) + points_.capacity() * sizeof(Vec3) + table_.capacity() * sizeof(float);
}

}  // namespace skv
