/*
 * Slows carriers that close on the one ahead in their lane, and finds a free waypoint for a
 * vehicle that jumps. measure() turns the closed path into distances from waypoint 0; along()
 * places a carrier on that scale and ahead() gives the wrapped distance between two places.
 * update() works out new time scales from those of the last frame and writes them to the running
 * tweens. clear_point() needs the measured path too, but compares straight-line distances.
 */
#include "track/traffic_spacing.hpp"

#include <algorithm>
#include <cmath>

#include "common/point_tween.hpp"
#include "common/world.hpp"
#include "track/traffic_mover.hpp"

namespace skv {

void traffic_gap::on_start() {
    scale_.assign(carriers.size(), 1.0f);
}

void traffic_gap::measure() {
    // The carriers share one path; it is known once the first has started.
    const iMove* m = nullptr;
    for (const Handle<iMove>& h : carriers)
        if ((m = h.get())) break;
    if (!m) return;
    // Before that carrier has its waypoint list this is empty, the length stays 0 and update()
    // measures again next frame.
    std::span<const Handle<GameObject>> wps = m->path_waypoints();
    at_.assign(wps.size(), 0);
    length_ = 0;
    for (size_t i = 0; i < wps.size(); ++i) {
        const GameObject* a = wps[i].get();
        // The last waypoint is paired with waypoint 0. Stretches of 10, 20 and 30 give the places
        // 0, 10 and 30 and a length of 60.
        const GameObject* b = wps[(i + 1) % wps.size()].get();
        at_[i] = length_;
        if (a && b) length_ += distance(a->position(), b->position());
    }
}

float traffic_gap::along_point(int point) const {
    if (at_.empty()) return 0;
    const int n = int(at_.size());
    return at_[size_t(((point % n) + n) % n)];
}

float traffic_gap::along(const iMove& m) const {
    const GameObject* wp = m.get_current_way_point();
    if (!wp || at_.empty()) return 0;
    // The current waypoint is the one being headed for, so the distance left is taken off. With 4
    // left to waypoint 0 on a path of 60, -4 becomes 56.
    float s = along_point(m.currentPoint) - distance(m.game_object().position(), wp->position());
    return s < 0 ? s + length_ : s;
}

float traffic_gap::ahead(float from, float to) const {
    if (length_ <= 0) return 0;
    // fmod keeps the sign of the difference: from 50 to 5 on a path of 60 it gives -45, which
    // becomes 15.
    float d = std::fmod(to - from, length_);
    return d < 0 ? d + length_ : d;
}

float traffic_gap::gap_ahead(const iMove& a) const {
    size_t i = 0;
    while (i < carriers.size() && carriers[i].get() != &a) ++i;
    const float s = along(a);
    // With no other carrier the gap is the whole path.
    float best = length_;
    for (size_t j = 0; j < carriers.size(); ++j) {
        const iMove* b = carriers[j].get();
        if (!b || b == &a) continue;
        float d = ahead(s, along(*b));
        if (d == 0 && j > i) d = length_;  // side by side: the earlier one leads
        best = std::min(best, d);
    }
    return best;
}

int traffic_gap::clear_point(int point, const iMove* self) const {
    if (at_.empty() || length_ <= 0) return point;
    const int n = int(at_.size());
    const iMove* any = self;
    for (const Handle<iMove>& h : carriers)
        if (!any) any = h.get();
    // The carriers share one path, so the list of whichever mover was found serves for all of
    // them.
    std::span<const Handle<GameObject>> wps =
        any ? any->path_waypoints() : std::span<const Handle<GameObject>>();
    const float room = kLength + kMargin;
    auto clear = [&](int p) {
        const int i = ((p % n) + n) % n;
        const GameObject* wp = size_t(i) < wps.size() ? wps[size_t(i)].get() : nullptr;
        if (!wp) return false;
        const Vec3 at = wp->position();
        for (size_t k = 0; k < carriers.size(); ++k) {
            const iMove* b = carriers[k].get();
            if (!b || b == self) continue;
            if (distance(at, b->game_object().position()) < room) return false;
            // A vehicle is paired with its carrier by index. It trails behind, so its place is
            // tested apart from the carrier's.
            const GameObject* v = k < vehicles.size() ? vehicles[k].get() : nullptr;
            if (v && distance(at, v->position()) < room) return false;
        }
        return true;
    };
    // Further ahead first: a step back would bring the vehicle nearer to the player.
    for (int step = 0; step <= 4; ++step)
        if (clear(point + step)) return ((point + step) % n + n) % n;
    for (int step = 1; step <= 2; ++step)
        if (clear(point - step)) return ((point - step) % n + n) % n;
    return point;
}

void traffic_gap::update() {
    if (length_ <= 0) measure();
    if (length_ <= 0) return;
    scale_.resize(carriers.size(), 1.0f);
    // Each carrier takes the pace of the one ahead as it was last frame, slower the closer
    // it comes: the full pace at a length and the margin, kSlowest at a length or less.
    std::vector<float> next(carriers.size(), 1.0f);
    for (size_t i = 0; i < carriers.size(); ++i) {
        iMove* m = carriers[i].get();
        // Such a carrier keeps the scale 1, and the division by its speed further down cannot meet
        // a zero.
        if (!m || !m->onStart || m->speed <= 0) continue;
        const float s = along(*m);
        float best = length_;
        size_t lead = i;
        for (size_t j = 0; j < carriers.size(); ++j) {
            const iMove* b = carriers[j].get();
            if (j == i || !b) continue;
            float d = ahead(s, along(*b));
            if (d == 0 && j > i) d = length_;  // side by side: the earlier one leads
            if (d < best) best = d, lead = j;
        }
        if (lead == i || best >= kLength + kMargin) continue;
        const iMove* b = carriers[lead].get();
        // The leader's scaled pace is used, so slowing passes back along a queue, one carrier a
        // frame. Behind a stopped leader within range the pace is 0.
        const float lead_pace = b->onStart ? b->speed * scale_[lead] : 0;
        // At a gap of 12.5 the share is 0.5 and the pace 0.75 of the leader's: behind one at 8, a
        // carrier of speed 10 gets 6, a scale of 0.6.
        const float share = std::clamp((best - kLength) / kMargin, 0.0f, 1.0f);
        const float pace = lead_pace * (kSlowest + (1 - kSlowest) * share);
        next[i] = std::clamp(pace / m->speed, 0.0f, 1.0f);
    }
    // Replaced only after the loop, so the result does not depend on the order of the carriers.
    scale_ = next;
    // Written every frame, because a mover makes a new tween for each stretch.
    for (size_t i = 0; i < carriers.size(); ++i)
        if (iMove* m = carriers[i].get())
            if (PointTween* t = world().tweens().get_point(m->move_tween()))
                t->set_time_scale(scale_[i]);
}

}  // namespace skv
