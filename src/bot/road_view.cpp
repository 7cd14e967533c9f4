/*
 * Turns the scene into a small per-lane summary of the road, measured along a copy of the bike's
 * waypoint path. Each update first binds to the bike and its path if needed, then refreshes the
 * list of tagged things when it is due. It then projects the bike and each listed thing onto
 * nearby path segments and files the things under the lanes they overlap. The accessors and
 * turn_ahead() read what the last successful update left, so update() has to come first in a
 * frame.
 */
#include "bot/road_view.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/game_object.hpp"
#include "common/world.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_control.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "track/bike_contacts.hpp"
#include "track/traffic_follower.hpp"
#include "track/traffic_mover.hpp"

namespace skv {

namespace {

struct TagKind {
    std::string_view tag;
    RoadView::Thing kind;
};
// Traffic is missing here because track() lists its vehicles one by one instead of the tagged
// object.
constexpr TagKind kTagKinds[] = {
    {"Static_hurdle", RoadView::Thing::hurdle},
    {"Check_point", RoadView::Thing::checkpoint},
    {"Star", RoadView::Thing::star},
    {"Cash", RoadView::Thing::cash},
    {"Fuel", RoadView::Thing::fuel},
    {"Shield", RoadView::Thing::shield},
    {"Health_pack", RoadView::Thing::health_pack},
    {"Boost", RoadView::Thing::boost},
    {"Slow_motion", RoadView::Thing::slow_motion},
    {"Revive", RoadView::Thing::revive},
    {"Stunt", RoadView::Thing::stunt},
};

bool is_hazard(RoadView::Thing k) {
    return k == RoadView::Thing::traffic || k == RoadView::Thing::hurdle;
}

// Zero points along +z and 90 along +x: from (0, 0) to (1, 0) gives 90. Results jump between 180
// and -180, so differences need wrapping.
float heading_of(Vec3 a, Vec3 b) {
    return std::atan2(b.x - a.x, b.z - a.z) * 57.2957795f;
}

}  // namespace

// The capacity reserved here is also the limit that track() keeps to. Clearing the vector keeps
// its capacity, so later scans reuse the memory.
RoadView::RoadView() {
    things_.reserve(kReserved);
}

// Five points make five segments on a closed path, where the last joins the first, and four on an
// open one.
int RoadView::segments() const {
    const int n = int(points_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

bool RoadView::bind(World& world) {
    if (bike_ && mover_ && !points_.empty()) return true;
    // Without a race the scene is looked through only now and then.
    if (++frames_since_bind_ < kRescanFrames) return false;
    frames_since_bind_ = 0;
    // Everything of the old race is dropped before the search, so a failed search leaves no points
    // and the next call cannot take the early return.
    bike_.reset();
    mover_.reset();
    points_.clear();
    things_.clear();
    GameObject* bike = world.find_with_tag("Player");
    if (!bike) return false;
    auto* rider = bike->get_component<player_speed_and_bend>();
    hoMove* mover = rider ? rider->mover() : nullptr;
    if (!mover || mover->points().size() < 2) return false;
    bike_ = Handle<GameObject>(bike);
    rider_ = Handle<player_speed_and_bend>(rider);
    swipe_ = Handle<swipe>(bike->get_component<swipe>());
    contacts_ = Handle<colission>(bike->get_component<colission>());
    tank_ = Handle<fueling>(bike->parent() ? bike->parent()->get_component<fueling>() : nullptr);
    mover_ = Handle<hoMove>(mover);
    points_.assign(mover->points().begin(), mover->points().end());
    // A closed path's last point may repeat the first.
    if (points_.size() > 2) {
        Vec3 d = points_.back() - points_.front();
        // Points less than 0.01 units apart count as the same. Dropping the repeat avoids a
        // closing segment of almost no length.
        if (d.x * d.x + d.z * d.z < 1e-4f) points_.pop_back();
    }
    closed_ = mover->closePath || mover->looptype == hoMove::LoopType::loop;
    // One entry more than the points, so along_[i + 1] - along_[i] is the length of segment i and
    // the last entry is the whole length. A closed square of side 10 gives 0, 10, 20, 30, 40.
    along_.assign(points_.size() + 1, 0);
    heading_.assign(points_.size(), 0);
    for (size_t i = 0; i < points_.size(); ++i) {
        const Vec3 a = points_[i];
        const Vec3 b = points_[(i + 1) % points_.size()];
        // The last point of an open path has no segment after it; a length of 0 keeps the way back
        // to the start out of the total.
        const bool last_open = !closed_ && i + 1 == points_.size();
        const float len = last_open ? 0 : std::hypot(b.x - a.x, b.z - a.z);
        along_[i + 1] = along_[i] + len;
        heading_[i] = heading_of(a, b);
    }
    bike_segment_ = std::max(0, mover->currentPoint - 1);
    frames_since_scan_ = kRescanFrames;  // scan at once
    return true;
}

void RoadView::track(GameObject& obj) {
    if (things_.size() >= things_.capacity()) return;  // never grows in a frame
    if (obj.compare_tag("Traffic")) {
        // A lane group: vehicles under it, each with its body.
        for (GameObject* vehicle : obj.children())
            for (GameObject* body : vehicle->children())
                if (body->name() == "body" && things_.size() < things_.capacity()) {
                    // Stays 0 for a vehicle without a carrier, which is then treated as standing
                    // still.
                    float speed = 0;
                    if (const auto* f = vehicle->get_component<follow_imove_obj>())
                        if (const GameObject* carrier = f->imove_to_follow.get())
                            if (const auto* m = carrier->get_component<iMove>()) speed = m->speed;
                    things_.push_back({Handle<GameObject>(body), Thing::traffic, speed});
                }
        return;
    }
    for (const TagKind& t : kTagKinds)
        if (obj.compare_tag(t.tag)) {
            things_.push_back({Handle<GameObject>(&obj), t.kind, 0});
            return;
        }
}

void RoadView::rescan(World& world) {
    things_.clear();
    for (const auto& o : world.objects())
        if (o && !o->destroyed() && o->tag() != "Untagged") track(*o);
    frames_since_scan_ = 0;
}

bool RoadView::project(Vec3 p, int first, int count, int& segment, float& along,
                       float& side) const {
    const int n = segments();
    if (n == 0) return false;
    float best = kFar;
    const int np = int(points_.size());
    for (int k = 0; k < count; ++k) {
        int i = first + k;
        if (closed_) {
            // The remainder keeps the sign of a negative index: with 10 points, -1 stays -1 and
            // becomes 9 after the addition.
            i %= np;
            if (i < 0) i += np;
        } else if (i < 0 || i >= n) {
            continue;
        }
        const Vec3 a = points_[size_t(i)];
        const Vec3 b = points_[size_t((i + 1) % np)];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        // Fraction of the segment at the foot of the perpendicular. For (0, 0) to (0, 10) and a
        // thing at x 3, z 4 it is 0.4, giving 4 along and 3 to the right. A segment without length
        // uses its start, which avoids dividing by zero.
        float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float qx = a.x + t * dx, qz = a.z + t * dz;
        const float d2 = (p.x - qx) * (p.x - qx) + (p.z - qz) * (p.z - qz);
        if (d2 < best) {
            best = d2;
            segment = i;
            const float len = std::sqrt(len2);
            along = along_[size_t(i)] + t * len;
            // Right of the heading (x right, z forward): (dz, -dx).
            side = len > 0 ? ((p.x - qx) * dz - (p.z - qz) * dx) / len : 0;
        }
    }
    return best < kFar;
}

bool RoadView::update(World& world, float sight) {
    if (!bind(world)) return false;
    if (++frames_since_scan_ >= kRescanFrames) rescan(world);
    GameObject* bike = bike_.get();
    hoMove* mover = mover_.get();
    const int n = segments();
    int seg = bike_segment_;
    float side = 0;
    // Only seven segments around the mover's waypoint are tried, 7 to 13 for waypoint 10, so
    // another stretch of road passing close by is less likely to be taken for the bike's.
    const int from = std::max(0, mover->currentPoint) - 3;
    if (!project(bike->position(), from, 7, seg, bike_along_, side)) return false;
    bike_segment_ = seg;
    bike_offset_ = bike->local_position().x;
    bike_speed_ = rider_ ? std::max(rider_->speed_given(), 0.0f) : 0;
    // An offset of one lane spacing to the left rounds to -1 and gives lane 1, the middle gives 2.
    // The clamp holds a bike beyond the outer lanes in 1 or 3.
    bike_lane_ = std::clamp(int(std::lround(bike_offset_ / kLaneOffset)) + 2, 1, kLanes);

    for (Lane& l : lanes_) {
        l.hazard = kFar;
        l.hazard_time = kFar;
        l.hazard_kind = Thing::traffic;
        l.nearest.fill(kFar);
        l.traffic = 0;
    }
    const float total = along_.back();
    const float reach = sight + 40;
    // Segments covering the sight, with one behind.
    const int np = int(points_.size());
    // With segments of 50 and a reach of 140 the window ends at 4, if the path has that many.
    // Things are then projected on five segments, from the one behind the bike.
    int window = 1;
    for (float covered = 0; window < n && covered < reach; ++window) {
        const size_t i = size_t((seg + window) % np);
        covered += along_[i + 1] - along_[i];
    }
    const Vec3 here = bike->position();
    for (const Tracked& t : things_) {
        GameObject* obj = t.object.get();
        if (!obj || !obj->active_in_hierarchy()) continue;
        const Vec3 p = obj->position();
        const float dx = p.x - here.x, dz = p.z - here.z;
        // The straight-line distance is a cheap filter that spares far things the projection.
        if (dx * dx + dz * dz > reach * reach) continue;
        int s = 0;
        float along = 0, off = 0;
        if (!project(p, seg - 1, window + 1, s, along, off)) continue;
        float d = along - bike_along_;
        // Takes the shorter way round a loop. On a length of 1000, a bike at 990 and a thing at 10
        // differ by -980, which becomes 20 ahead.
        if (closed_ && total > 0) {
            if (d < -total * 0.5f) d += total;
            if (d > total * 0.5f) d -= total;
        }
        if (d > sight) continue;
        const bool hazard = is_hazard(t.kind);
        const float contact = t.kind == Thing::hurdle ? kHurdleContact : kTrafficContact;
        // Behind the bike only a vehicle that catches up counts.
        const bool catching = t.kind == Thing::traffic && t.speed > bike_speed_;
        // The rear limit depends on the thing: kRearSight for a vehicle catching up, the contact
        // distance for other hazards. Pickups must be at least 2 ahead.
        if (d < (hazard ? (catching ? -kRearSight : -contact) : 2.0f)) continue;
        for (int lane = 1; lane <= kLanes; ++lane) {
            const float lane_x = float(lane - 2) * kLaneOffset;
            if (std::fabs(off - lane_x) > (hazard ? kHazardHalfWidth : kLaneHalfWidth)) continue;
            Lane& l = lanes_[size_t(lane - 1)];
            if (hazard) {
                float gap = d - contact, time = 0;
                if (d >= -contact) {
                    // A hurdle 50.5 ahead leaves a gap of 40, met in 1 second at speed 40. The
                    // floor on the closing speed prevents division by zero or a negative time when
                    // the vehicle ahead is as fast or faster.
                    time = std::max(gap, 0.0f) / std::max(bike_speed_ - t.speed, kSlowestClosing);
                } else {
                    // Only a catching vehicle gets here, since the rear limit dropped the other
                    // hazards, so the speed difference is positive. At 28.5 behind and 10 faster,
                    // the gap of 20 closes in 2 seconds.
                    gap = -d - contact;
                    time = gap / (t.speed - bike_speed_);
                }
                // The soonest hazard wins, not the nearest. Hazards beside the bike all have time
                // 0, so the smaller gap decides between them.
                if (time < l.hazard_time || (time == l.hazard_time && gap < l.hazard)) {
                    l.hazard = gap;
                    l.hazard_time = time;
                    l.hazard_kind = t.kind;
                }
                if (t.kind == Thing::traffic) ++l.traffic;
            } else {
                float& near = l.nearest[size_t(t.kind)];
                near = std::min(near, d);
            }
        }
    }
    return true;
}

float RoadView::turn_ahead(float distance) const {
    const int n = segments();
    const int np = int(points_.size());
    if (n < 2) return 0;
    float most = 0, covered = 0;
    const float start = heading_[size_t(bike_segment_ % np)];
    // Distance is counted from the end of the bike's own segment, and a segment that begins within
    // it counts whole. The bound on k stops a loop after one round.
    for (int k = 1; k < n && covered < distance; ++k) {
        int i = bike_segment_ + k;
        if (!closed_ && i >= n) break;
        i %= np;
        covered += along_[size_t(i) + 1] - along_[size_t(i)];
        // The remainder wraps the difference to at most 180 either way: from 170 to -170 is a turn
        // of 20 degrees, not 340.
        most = std::max(most, std::fabs(std::remainder(heading_[size_t(i)] - start, 360.0f)));
    }
    return most;
}

}  // namespace skv
