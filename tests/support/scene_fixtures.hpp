#pragma once
// Small scenes built in code for the tests.

#include <string>
#include <vector>

#include "common/world.hpp"
#include "ride/path_mover.hpp"
#include "ride/waypoint_path.hpp"

namespace skv::test {

constexpr double kFrame = 1.0 / 60.0;

// A path root with waypoints at the given positions and names ("Waypoint" when names run out).
GameObject& make_path(World& w, const std::vector<Vec3>& points,
                      const std::vector<std::string>& names = {});

// Waypoints on a circle of the given radius, counter-clockwise seen from above.
std::vector<Vec3> circle_points(int n, float radius);

// A carrier with a path mover on the path; not started until the world steps.
hoMove& make_mover(World& w, GameObject& path, float speed, bool close = true);

// Writes down, while it lives, the sends of a world that reach no component ("name on
// object"), so that a fixture can fail on a name nobody declares.
class UnreceivedSends {
  public:
    explicit UnreceivedSends(World& w) : w_(w) { w_.keep_unreceived_sends(&names_); }
    ~UnreceivedSends() { w_.keep_unreceived_sends(nullptr); }
    UnreceivedSends(const UnreceivedSends&) = delete;
    UnreceivedSends& operator=(const UnreceivedSends&) = delete;
    const std::vector<std::string>& names() const { return names_; }
    // The sends, one a line, for a failure message.
    std::string text() const;

  private:
    World& w_;
    std::vector<std::string> names_;
};

void run_frames(World& w, int frames, double dt = kFrame);
// Steps until the predicate holds or the frame limit runs out; returns the frames stepped.
template <class F>
int run_until(World& w, F pred, int max_frames, double dt = kFrame) {
    for (int i = 0; i < max_frames; ++i) {
        if (pred()) return i;
        w.step(dt);
    }
    return max_frames;
}

// Steps a race until its start lets the bike go (its speed control wakes); returns the
// frames stepped.
int run_to_go(World& w, int max_frames = 60 * 40);

}  // namespace skv::test
