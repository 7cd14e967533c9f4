/*
 * Turns the state of a world into CSV text: a header line, then one row per call. A single table
 * gives each column its name, its number of decimals and its getter, and both writers walk that
 * table in the same order, which keeps names and cells aligned. Getters for race values go through
 * the rig and tolerate missing objects by answering NaN, which the row writer turns into an empty
 * cell. No state is kept between rows beyond the output stream.
 */
#include "session/race_trace.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/number_chars.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "race_flow/intro_switch.hpp"
#include "ride/fuel_tank.hpp"
#include "ride/lane_control.hpp"
#include "ride/lap_counter.hpp"
#include "ride/path_mover.hpp"
#include "ride/speed_and_lean.hpp"
#include "scenes/race_rig.hpp"
#include "track/bike_contacts.hpp"
#include "track/overtake_counter.hpp"

namespace skv {

namespace {

// NaN marks "no value" because zero is a real reading in columns such as speed or health. Test for
// it with std::isnan, as NaN compares unequal even to itself.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Looked up afresh for each cell, so no component pointer outlives a scene change between two
// rows.
const hoMove* mover(const RaceTrace::Source& s) {
    return s.rig && s.rig->carrier ? s.rig->carrier->get_component<hoMove>() : nullptr;
}

const player_speed_and_bend* speed_and_bend(const RaceTrace::Source& s) {
    return s.rig && s.rig->bike ? s.rig->bike->get_component<player_speed_and_bend>() : nullptr;
}

// Axis 0, 1 or 2 picks x, y or z of position(); the lane offset column reads local_position()
// instead.
double bike_axis(const RaceTrace::Source& s, int axis) {
    return s.rig && s.rig->bike ? double(s.rig->bike->position()[axis]) : kNone;
}

// The lap counter sits on a child of the lap line.
const lap_complete* lap_counter(const RaceTrace::Source& s) {
    if (!s.rig || !s.rig->lap_line) return nullptr;
    const GameObject* o = s.rig->lap_line->find("lap_complete");
    return o ? o->get_component<lap_complete>() : nullptr;
}

const colission* contacts(const RaceTrace::Source& s) {
    return s.rig && s.rig->bike ? s.rig->bike->get_component<colission>() : nullptr;
}

// The store can be read without a race, but the value is still tied to the rig, so charges and
// score stay empty outside race scenes.
double saved(const RaceTrace::Source& s, std::string_view key) {
    return s.rig ? double(keys::read_int(s.world.store(), key)) : kNone;
}

// The order here is the column order of the output. The getters capture nothing, which lets them
// convert to the plain function pointers that Column holds.
const RaceTrace::Column kColumns[] = {
    {"frame", 0, [](const RaceTrace::Source& s) { return double(s.world.clock().frame_count()); }},
    {"game_time", 5, [](const RaceTrace::Source& s) { return s.world.clock().time(); }},
    {"real_time", 5,
     [](const RaceTrace::Source& s) { return s.world.clock().real_time_since_startup(); }},
    {"time_scale", 3,
     [](const RaceTrace::Source& s) { return double(s.world.clock().time_scale()); }},
    {"pos_x", 3, [](const RaceTrace::Source& s) { return bike_axis(s, 0); }},
    {"pos_y", 3, [](const RaceTrace::Source& s) { return bike_axis(s, 1); }},
    {"pos_z", 3, [](const RaceTrace::Source& s) { return bike_axis(s, 2); }},
    {"speed", 3,
     [](const RaceTrace::Source& s) {
         const hoMove* m = mover(s);
         return m ? double(m->speed) : kNone;
     }},
    {"current_point", 0,
     [](const RaceTrace::Source& s) {
         const hoMove* m = mover(s);
         return m ? double(m->currentPoint) : kNone;
     }},
    {"lane_offset", 3,
     [](const RaceTrace::Source& s) {
         return s.rig && s.rig->bike ? double(s.rig->bike->local_position().x) : kNone;
     }},
    {"player_state", 0,
     [](const RaceTrace::Source& s) {
         const player_speed_and_bend* p = speed_and_bend(s);
         return p ? double(int(p->current_state)) : kNone;
     }},
    {"fuel", 4,
     [](const RaceTrace::Source& s) {
         const fueling* f =
             s.rig && s.rig->bike_parent ? s.rig->bike_parent->get_component<fueling>() : nullptr;
         return f ? double(f->fuel_amount) : kNone;
     }},
    {"laps_covered", 0,
     [](const RaceTrace::Source& s) {
         const lap_complete* l = lap_counter(s);
         return l ? double(l->Laps_covered) : kNone;
     }},
    {"motion_type", 0,
     [](const RaceTrace::Source& s) {
         const swipe* w = s.rig && s.rig->bike ? s.rig->bike->get_component<swipe>() : nullptr;
         return w ? double(w->motion()) : kNone;
     }},
    {"boost_charges", 0, [](const RaceTrace::Source& s) { return saved(s, keys::boost_motion); }},
    {"slow_charges", 0, [](const RaceTrace::Source& s) { return saved(s, keys::slow_motion); }},
    // Contacts and health.
    {"health", 0,
     [](const RaceTrace::Source& s) {
         const colission* c = contacts(s);
         return c ? double(c->health) : kNone;
     }},
    {"have_shield", 0,
     [](const RaceTrace::Source& s) {
         const colission* c = contacts(s);
         return c ? double(c->have_shield) : kNone;
     }},
    {"death", 0,
     [](const RaceTrace::Source& s) {
         const colission* c = contacts(s);
         return c ? double(c->death) : kNone;
     }},
    {"checkpoints", 0,
     [](const RaceTrace::Source& s) {
         const colission* c = contacts(s);
         return c ? double(c->pickups("Check_point")) : kNone;
     }},
    {"stars", 0,
     [](const RaceTrace::Source& s) {
         const colission* c = contacts(s);
         return c ? double(c->pickups("Star")) : kNone;
     }},
    {"score", 0, [](const RaceTrace::Source& s) { return saved(s, keys::Score); }},
    // Presentation.
    {"intro", 0,
     [](const RaceTrace::Source& s) {
         // Unlike the race columns this one ignores the rig, so without a race scene it still
         // prints 0 or 1 and is never empty.
         return s.world.statics<handle_intro_and_play::Statics>().intro_showing ? 1.0 : 0.0;
     }},
    // Overtakes and the race end.
    {"overtakes", 0,
     [](const RaceTrace::Source& s) {
         return s.rig ? double(set_forward_if_crossed_by_player::shared(s.world).vehicle_crossed)
                      : kNone;
     }},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run of the program.
std::span<const RaceTrace::Column> RaceTrace::columns() {
    return kColumns;
}

void RaceTrace::write_header() {
    bool first = true;
    for (const Column& c : columns()) {
        if (!first) std::fputc(',', out_);
        // A string_view need not end in a null character, hence the explicit length. Names are
        // written unquoted, so a column name must not contain a comma.
        std::fwrite(c.name.data(), 1, c.name.size(), out_);
        first = false;
    }
    std::fputc('\n', out_);
}

void RaceTrace::write_row(const Source& s) {
    char buf[1024];
    size_t n = 0;
    for (const Column& c : columns()) {
        // Keeps at least 40 bytes free for the cell: a comma, a 64-bit integer of up to 20
        // characters and the final newline fit. At n = 984 the cell still goes in; at 985 the
        // buffer is written out first, and the row simply continues in the next write.
        if (n + 40 > sizeof buf) {
            std::fwrite(buf, 1, n, out_);
            n = 0;
        }
        // The comma comes before the NaN test, so an empty cell still holds its place: 1, NaN, 2
        // gives "1,,2".
        if (&c != columns().data()) buf[n++] = ',';
        double v = c.value(s);
        if (std::isnan(v)) continue;
        // With 3 decimals the limit is 0.0005: -0.0004 becomes plain 0, while -0.0006 is kept and
        // rounds to -0.001.
        if (std::fabs(v) < 0.5 * std::pow(10.0, -c.decimals)) v = 0;  // no "-0.000"
        // Whole-number columns round halves away from zero, so 2.5 would print as 3.
        auto r = c.decimals == 0
                     ? std::to_chars(buf + n, buf + sizeof buf, (long long)std::llround(v))
                     : to_chars_fixed(buf + n, buf + sizeof buf, v, c.decimals);
        // If the conversion fails, n stays where it was and the cell is left empty after its
        // comma.
        if (r.ec == std::errc()) n = size_t(r.ptr - buf);
    }
    buf[n++] = '\n';
    std::fwrite(buf, 1, n, out_);
}

}  // namespace skv
