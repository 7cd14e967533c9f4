// The centre line from segments: poses, closure, and the waypoints with their names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/level_file.hpp"
#include "formats/track_layout.hpp"

namespace skv {
namespace {

TrackSegment straight(float l) {
    return {TrackSegment::Kind::straight, l, 0, 0, 0};
}
TrackSegment right(float a, float r) {
    return {TrackSegment::Kind::right, 0, a, r, 0};
}
TrackSegment left(float a, float r) {
    return {TrackSegment::Kind::left, 0, a, r, 0};
}

void expect_near(Vec3 a, Vec3 b, float tol = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A square of four right turns: straights of 120 and quarter turns of radius 60.
std::vector<TrackSegment> square() {
    std::vector<TrackSegment> s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(straight(120));
        s.push_back(right(90, 60));
    }
    return s;
}

TEST(TrackLayout, SquareOfRightTurnsClosesAndNamesItsWaypoints) {
    TrackLayout t(square());
    EXPECT_TRUE(t.closes());
    EXPECT_LT(t.closing_gap(), 1e-3f);
    EXPECT_NEAR(t.length(), 4 * 120 + 2 * 3.14159265f * 60, 1e-3f);

    // 120 / 40 = 3 stretches per straight; a quarter turn of 94.2 gives 2 by length, 3 by the
    // 30-degree limit.
    std::vector<TrackWaypoint> w = t.waypoints(40, true);
    ASSERT_EQ(w.size(), 4u * (3 + 3));
    std::string names;
    for (const TrackWaypoint& p : w) names += p.name == "Waypoint" ? "W" : p.name;
    EXPECT_EQ(names, "WWWrrrWWWrrrWWWrrrWWWrrr");
    // Named by the stretch that leaves them: the waypoint where a turn begins is "r", the one
    // where it ends (and the next straight begins) is "Waypoint".
    expect_near(w[0].position, {0, 0, 0});
    expect_near(w[3].position, {0, 0, 120});
    expect_near(w[6].position, {60, 0, 180});  // a right turn swings toward +x
    EXPECT_NEAR(w[6].heading, 90, 1e-3f);
    expect_near(w[12].position, {240, 0, 120});
    EXPECT_NEAR(w[12].heading, 180, 1e-3f);
    expect_near(w[18].position, {180, 0, -60});
    EXPECT_NEAR(w[18].heading, 270, 1e-3f);
    // Middle of the first turn: 45 degrees round a centre at (60, 0, 120).
    TrackLayout::Pose mid = t.pose_at(120 + 3.14159265f * 60 / 4);
    expect_near(mid.position, {60 - 60 * std::cos(0.785398f), 0, 120 + 60 * std::sin(0.785398f)});
    EXPECT_NEAR(mid.heading, 45, 1e-3f);
    // Every waypoint lies on the ground, spaced about evenly.
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i].position.y, 0);
        float gap = (w[(i + 1) % w.size()].position - w[i].position).length();
        EXPECT_GT(gap, 30);
        EXPECT_LT(gap, 41);
    }
}

TEST(TrackLayout, LeftTurnsSwingTowardMinusX) {
    TrackLayout t({straight(50), left(90, 100)});
    TrackLayout::Pose e = t.end();
    expect_near(e.position, {-100, 0, 150});
    EXPECT_NEAR(e.heading, 270, 1e-3f);
    std::vector<TrackWaypoint> w = t.waypoints(50, false);
    EXPECT_EQ(w.front().name, "Waypoint");
    EXPECT_EQ(w[1].name, "l");
    EXPECT_EQ(w.back().name, "Waypoint");  // an open track ends on a plain waypoint
    expect_near(w.back().position, e.position);
}

TEST(TrackLayout, ReportsATrackThatDoesNotClose) {
    std::vector<TrackSegment> s = square();
    s[0] = straight(130);  // the loop ends 10 units short
    TrackLayout t(s);
    EXPECT_FALSE(t.closes());
    EXPECT_NEAR(t.closing_gap(), 10, 1e-3f);

    s = square();
    s[7] = right(85, 60);  // ends heading the wrong way
    EXPECT_FALSE(TrackLayout(s).closes());
    EXPECT_NEAR(TrackLayout(s).closing_heading_error(), 5, 1e-3f);

    LevelSettings level;
    level.segments = s;
    std::string problem = LevelFile::generate_track(level);
    EXPECT_NE(problem.find("a closed track must end where it began"), std::string::npos) << problem;
    level.closed = false;
    EXPECT_EQ(LevelFile::generate_track(level), "");
}

TEST(TrackLayout, TightTurnsGetAWaypointEveryThirtyDegrees) {
    TrackLayout t({right(180, 30)});  // 94 long: 2 by length at 40, 6 by angle
    std::vector<TrackWaypoint> w = t.waypoints(40, false);
    ASSERT_EQ(w.size(), 7u);
    for (size_t i = 0; i + 1 < w.size(); ++i) EXPECT_NEAR(w[i].heading, 30.0f * float(i), 1e-3f);
}

// Turns of any angle, not only multiples of 30 degrees: at a spacing far longer than the turn,
// the angle alone sets the stretches, and none turns more than 30 degrees.
TEST(TrackLayout, TurnsOfAnyAngleKeepEveryStretchWithinThirtyDegrees) {
    struct Turn {
        float angle;
        size_t stretches;
    };
    for (Turn t : {Turn{10, 1}, Turn{30, 1}, Turn{31, 2}, Turn{45, 2}, Turn{100, 4}, Turn{170, 6},
                   Turn{200, 7}, Turn{359, 12}}) {
        for (bool to_right : {true, false}) {
            TrackLayout layout({to_right ? right(t.angle, 40) : left(t.angle, 40)});
            std::vector<TrackWaypoint> w = layout.waypoints(5000, false);
            ASSERT_EQ(w.size(), t.stretches + 1) << t.angle;  // an open track adds its end
            for (size_t i = 0; i + 1 < w.size(); ++i) {
                float step = std::fabs(w[i + 1].heading - w[i].heading);
                step = std::min(step, 360 - step);
                EXPECT_LE(step, TrackLayout::kMaxTurnPerStretch + 1e-3f) << t.angle;
                EXPECT_NEAR(step, t.angle / float(t.stretches), 1e-3f) << t.angle;
            }
        }
    }
}

TEST(TrackLayout, SamplesFollowTheCentreLine) {
    TrackLayout t(square());
    std::vector<Vec3> pts = t.sample(4, true);
    EXPECT_GT(pts.size(), 150u);
    for (size_t i = 0; i < pts.size(); ++i)
        EXPECT_LE((pts[(i + 1) % pts.size()] - pts[i]).length(), 4.01f);
    // The first straight runs along x = 0; the first turn stays at distance 60 from its centre.
    for (const Vec3& p : pts) {
        if (p.z > 120.5f && p.x < 60 && p.x > 0.5f) {
            EXPECT_NEAR((p - Vec3{60, 0, 120}).length(), 60, 0.01f);
        }
    }
}

}  // namespace
}  // namespace skv
