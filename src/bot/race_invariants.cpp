/*
 * Tests the state of the world against fixed bounds and stops at the first breach, which it writes
 * to the caller's string with the frame number. The order is time scale, object transforms, saved
 * values, then the bike with its lane, health and fuel. The bike is kept as a handle between
 * calls, so the scene is searched by tag only while that handle gives nothing. A scene without a
 * bike passes the last step.
 */
#include "bot/race_invariants.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/game_object.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "ride/fuel_tank.hpp"
#include "track/bike_contacts.hpp"

namespace skv {

namespace {

// Frames between looks for a bike while a scene has none.
constexpr long kBikeLookFrames = 30;

// Both bounds are inclusive: 0 to 5 passes six values.
struct Range {
    std::string_view key;
    int32_t low, high;
};
// A high of INT32_MAX leaves only the test for negative values. Health is tested apart in check(),
// as it takes separate values and not a range.
constexpr Range kStoreRanges[] = {
    {keys::Score, 0, INT32_MAX},
    {keys::Player, 0, 5},
    {keys::Music, 0, 1},
    {keys::Sound, 0, 1},
    {keys::boost_motion, 0, INT32_MAX},
    {keys::slow_motion, 0, INT32_MAX},
    {keys::Revive_chance, 0, INT32_MAX},
    {keys::daily_deals_chances, 0, INT32_MAX},
    {keys::no_more_boost, 0, 1},
    {keys::no_more_slowmotion, 0, 1},
    {keys::play_help_boost_motion, 0, 1},
    {keys::play_help_slow_motion, 0, 1},
    {keys::play_help, 0, 1},
    {keys::privacyPolicyAccepted, 0, 1},
};

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The result is false in every case, so a check can report and leave in one return statement.
bool fail(std::string& fault, const World& world, const std::string& what) {
    fault = "frame " + std::to_string(world.clock().frame_count()) + ": " + what;
    return false;
}

std::string number(double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

}  // namespace

bool RaceInvariants::check(World& world, std::string& fault) {
    const float scale = world.clock().time_scale();
    // Exact comparison works because 0, 0.5, 1 and 2 have exact float forms. A NaN differs from
    // all four and is reported too.
    if (scale != 0 && scale != 0.5f && scale != 1 && scale != 2)
        return fail(fault, world, "time scale " + number(scale) + "; expected 0, 0.5, 1 or 2");
    for (const auto& o : world.objects()) {
        if (!o) continue;
        if (!finite(o->local_position()) || !finite(o->local_euler()) || !finite(o->local_scale()))
            return fail(fault, world,
                        "object '" + o->name() + "' has a transform that is not finite");
    }
    const SavedStore& store = world.store();
    for (const Range& r : kStoreRanges) {
        const int32_t v = keys::read_int(store, r.key);
        if (v < r.low || v > r.high)
            return fail(fault, world,
                        "saved \"" + std::string(r.key) + "\" is " + std::to_string(v) +
                            "; expected " + std::to_string(r.low) + " to " +
                            std::to_string(r.high));
    }
    const int32_t health = keys::read_int(store, keys::Health);
    if (health != 6 && health != 8 && health != 10)
        return fail(fault, world,
                    "saved \"Health\" is " + std::to_string(health) + "; expected 6, 8 or 10");
    return check_bike(world, fault);
}

bool RaceInvariants::check_bike(World& world, std::string& fault) {
    GameObject* bike = bike_.get();
    if (!bike) {
        const long frame = long(world.clock().frame_count());
        // The start value of -1000 lets a look at frame 0 through. After a look at frame 100 the
        // next comes at frame 130, and the frames between pass unchecked.
        if (frame - looked_for_bike_at_ < kBikeLookFrames) return true;
        looked_for_bike_at_ = frame;
        bike = world.find_with_tag("Player");
        if (!bike) return true;
        bike_ = Handle<GameObject>(bike);
    }
    const float lane = bike->local_position().x;
    // Written as a negated "within" test so that a NaN offset, for which every comparison is
    // false, fails as well.
    if (!(std::fabs(lane) <= kLaneMax))
        return fail(fault, world,
                    "lane offset " + number(lane) + "; expected -" + number(kLaneMax) + " to " +
                        number(kLaneMax));
    // Full health is worked out from the store on each call, so the upper bound follows the saved
    // values. A bike without this component skips the check.
    if (const auto* c = bike->get_component<colission>()) {
        const int full = colission::full_health(world.store());
        if (c->health < 0 || c->health > full)
            return fail(
                fault, world,
                "health " + std::to_string(c->health) + "; expected 0 to " + std::to_string(full));
    }
    if (GameObject* parent = bike->parent())
        if (const auto* f = parent->get_component<fueling>()) {
            // The tank's last frame may take it below 0 (the gauge shows empty).
            const float low = -kFuelBurnMax * kLongestFrame;
            // The lower bound is -0.05 * 2 / 60, about -0.0017. The negation makes a NaN amount
            // fail, as with the lane.
            if (!(f->fuel_amount >= low && f->fuel_amount <= kFuelMax))
                return fail(fault, world,
                            "fuel " + number(f->fuel_amount) + "; expected " + number(low) +
                                " to " + number(kFuelMax));
        }
    return true;
}

}  // namespace skv
