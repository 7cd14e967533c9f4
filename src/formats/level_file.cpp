/*
 * Turns the TOML text of a level into its settings with a generated track, or into an error
 * message. The work has two stages: the Reader checks keys, types and fixed ranges section by
 * section, then the track is generated and the settings that are waypoint indexes are checked
 * against the waypoints it really has. Field readers record a failure in the shared Reader and
 * return normally, so the code tests failed() before it relies on what was read. Fields the file
 * leaves out keep the defaults of the settings unless they are required. Exceptions during parsing
 * are turned into errors as well.
 */
#include "formats/level_file.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "art/pickup_models.hpp"
#include "formats/text_file.hpp"
#include "formats/toml_reader.hpp"
#include "formats/track_layout.hpp"

namespace skv {

namespace {

// The fields of this file's sections.
class Reader : public TomlReader {
  public:
    using TomlReader::TomlReader;

    // Unknown keys are refused by name.

    // Field readers: a missing optional field keeps `out`; a missing required one fails.
    void integer(const toml::table& t, std::string_view prefix, std::string_view key, int64_t lo,
                 int64_t hi, int& out, bool required = false) {
        std::string field = join(prefix, key);
        std::string what = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
        const toml::node* n = t.get(key);
        if (!n) {
            if (required) fail(toml_line(t.source()), field, "missing; expected " + what);
            return;
        }
        // as_integer gives null for any other type, so 5.0 is refused. The range is tested on the
        // 64-bit value before it is narrowed; 4294967297 fails here instead of turning into 1.
        const auto* v = n->as_integer();
        if (!v || v->get() < lo || v->get() > hi)
            return expected(toml_line(n->source()), field, what);
        out = int(v->get());
    }

    void number(const toml::table& t, std::string_view prefix, std::string_view key, double lo,
                double hi, float& out, bool required = false) {
        std::string field = join(prefix, key);
        std::string what = "a number from " + toml_number_text(lo) + " to " + toml_number_text(hi);
        const toml::node* n = t.get(key);
        if (!n) {
            if (required) fail(toml_line(t.source()), field, "missing; expected " + what);
            return;
        }
        double v = 0;
        // Both bounds are inclusive and are tested on the double, before it is rounded to float.
        if (!as_number(*n, v) || v < lo || v > hi)
            return expected(toml_line(n->source()), field, what);
        out = float(v);
    }

    void text(const toml::table& t, std::string_view key, size_t max_len, std::string& out) {
        std::string what =
            "a text of 1 to " + std::to_string(max_len) + " characters, without control characters";
        const toml::node* n = t.get(key);
        // Unlike the number readers this one has no optional form: a missing key always fails.
        if (!n) return fail(toml_line(t.source()), key, "missing; expected " + what);
        const auto* v = n->as_string();
        bool ok = v && !v->get().empty() && v->get().size() <= max_len;
        // The bytes are read as unsigned, so those of UTF-8 letters, 0x80 and up, pass the lower
        // bound. As signed chars they would be negative and fail it.
        if (ok)
            for (unsigned char c : v->get()) ok = ok && c >= 0x20 && c != 0x7f;
        if (!ok) return expected(toml_line(n->source()), key, what);
        out = v->get();
    }

    void three_ints(const toml::table& t, std::string_view prefix, std::string_view key, int lo,
                    int hi, std::array<int, 3>& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        std::string what =
            "a list of 3 integers from " + std::to_string(lo) + " to " + std::to_string(hi);
        const toml::array* a = n->as_array();
        if (!a || a->size() != 3) return expected(toml_line(n->source()), join(prefix, key), what);
        // Filled aside and copied at the end, so a bad third element does not leave out half
        // changed.
        std::array<int, 3> v{};
        for (size_t i = 0; i < 3; ++i) {
            const auto* e = (*a)[i].as_integer();
            if (!e || e->get() < lo || e->get() > hi)
                return expected(toml_line(n->source()), join(prefix, key), what);
            v[i] = int(e->get());
        }
        out = v;
    }

    // Null has two meanings: the section is absent, or it is not a table and an error has been
    // recorded. A caller that needs the section tests failed() to tell them apart.
    const toml::table* section(const toml::table& root, std::string_view key) {
        const toml::node* n = root.get(key);
        if (!n) return nullptr;
        const toml::table* t = n->as_table();
        if (!t) expected(toml_line(n->source()), key, "a table ([" + std::string(key) + "])");
        return t;
    }

    void segments(const toml::table& track, LevelSettings& level) {
        const toml::node* n = track.get("segments");
        const char* what =
            "a list of segments such as { straight = 200 } or { right = 90, radius = 120 }";
        if (!n)
            return fail(toml_line(track.source()), "track.segments",
                        std::string("missing; expected ") + what);
        const toml::array* a = n->as_array();
        if (!a || a->empty() || a->size() > 1000)
            return expected(toml_line(n->source()), "track.segments",
                            std::string(what) + " (1 to 1000 of them)");
        // number records a bad value and returns here as usual, so this test is what ends the
        // loop. The bad segment has been appended by then, but parse_document drops the whole
        // level.
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            std::string field = "track.segments[" + std::to_string(i) + "]";
            const toml::node& e = (*a)[i];
            const toml::table* s = e.as_table();
            int line = toml_line(e.source());
            if (!s)
                return expected(
                    line, field,
                    "a segment such as { straight = 200 } or { right = 90, radius = 120 }");
            if (!only_keys(*s, field, {"straight", "left", "right", "radius"})) return;
            // Counting catches both too few and too many: { radius = 50 } gives 0 and { left = 90,
            // right = 90 } gives 2, and both are refused.
            int kinds =
                int(s->contains("straight")) + int(s->contains("left")) + int(s->contains("right"));
            if (kinds != 1) return expected(line, field, "exactly one of straight, left or right");
            TrackSegment seg;
            seg.line = line;
            if (s->contains("straight")) {
                seg.kind = TrackSegment::Kind::straight;
                number(*s, field, "straight", 1, 20000, seg.length);
                // only_keys lets radius through for each segment, whatever its kind, so a straight
                // has to refuse it here.
                if (const toml::node* r = s->get("radius"))
                    return fail(toml_line(r->source()), field + ".radius",
                                "a straight has no radius");
            } else {
                bool right = s->contains("right");
                seg.kind = right ? TrackSegment::Kind::right : TrackSegment::Kind::left;
                number(*s, field, right ? "right" : "left", 1, 360, seg.angle);
                // The angle needs no required flag because its key is known to exist; the radius
                // may be absent, and a curve cannot do without it.
                number(*s, field, "radius", 30, 20000, seg.radius, true);
            }
            level.segments.push_back(seg);
        }
    }

    // A table inside a section, such as [spawners] stars = { ... }; null when absent.
    const toml::table* subtable(const toml::table& t, std::string_view prefix, std::string_view key,
                                std::string_view example) {
        const toml::node* n = t.get(key);
        if (!n) return nullptr;
        const toml::table* sub = n->as_table();
        // As with section, a null result can mean a recorded error as well as an absent key.
        if (!sub) expected(toml_line(n->source()), join(prefix, key), example);
        return sub;
    }

    // Line of a key of a table, else of the table itself.
    static int line_in(const toml::table& t, std::string_view key) {
        // The fallback serves values the file does not give. With just interval_min set too high,
        // the message is about interval_max, which has no line of its own, so the table's line is
        // named.
        const toml::node* n = t.get(key);
        return toml_line(n ? n->source() : t.source());
    }

    // An integer, or a list of one integer per lane.
    void per_lane(const toml::table& t, std::string_view prefix, std::string_view key, int lo,
                  int hi, std::array<int, 3>& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        if (const auto* v = n->as_integer()) {
            if (v->get() < lo || v->get() > hi)
                return expected(toml_line(n->source()), join(prefix, key),
                                "an integer from " + std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", or a list of 3 of them");
            // One number stands for all lanes: vehicles_per_lane = 4 becomes 4, 4, 4.
            out.fill(int(v->get()));
            return;
        }
        // Whatever is not an integer lands here, so a text value gets the message that asks for a
        // list of 3.
        three_ints(t, prefix, key, lo, hi, out);
    }

    void three_numbers(const toml::table& t, std::string_view prefix, std::string_view key,
                       double lo, double hi, std::array<float, 3>& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        std::string what =
            "a list of 3 numbers from " + toml_number_text(lo) + " to " + toml_number_text(hi);
        const toml::array* a = n->as_array();
        if (!a || a->size() != 3) return expected(toml_line(n->source()), join(prefix, key), what);
        // Kept apart from out until all three have passed, as in three_ints.
        std::array<float, 3> v{};
        for (size_t i = 0; i < 3; ++i) {
            double d = 0;
            if (!as_number((*a)[i], d) || d < lo || d > hi)
                return expected(toml_line(n->source()), join(prefix, key), what);
            v[i] = float(d);
        }
        out = v;
    }

    // A list of up to `max_count` integers from lo to hi.
    void int_list(const toml::table& t, std::string_view prefix, std::string_view key, int lo,
                  int hi, size_t min_count, size_t max_count, std::vector<int>& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        // The wording follows the bounds: 1 and 64 read 'a list of 1 to 64 integers', while two
        // equal bounds give a single count.
        std::string what = "a list of " + std::to_string(min_count) +
                           (min_count == max_count ? "" : " to " + std::to_string(max_count)) +
                           " integers from " + std::to_string(lo) + " to " + std::to_string(hi);
        const toml::array* a = n->as_array();
        if (!a || a->size() < min_count || a->size() > max_count)
            return expected(toml_line(n->source()), join(prefix, key), what);
        std::vector<int> v;
        for (const toml::node& e : *a) {
            const auto* i = e.as_integer();
            if (!i || i->get() < lo || i->get() > hi)
                return expected(toml_line(n->source()), join(prefix, key), what);
            v.push_back(int(i->get()));
        }
        out = std::move(v);
    }

    // checkpoints = { total = 6, time_range = 10 }
    void counting(const toml::table& t, std::string_view key, CountingSpawner& out) {
        std::string field = join("spawners", key);
        const toml::table* s =
            subtable(t, "spawners", key, "a table such as { total = 6, time_range = 10 }");
        // An absent table leaves the defaults as they are; an unknown key stops before any value
        // is read.
        if (!s || !only_keys(*s, field, {"total", "time_range"})) return;
        integer(*s, field, "total", 0, 1000, out.total);
        integer(*s, field, "time_range", 3, 600, out.time_range);
    }

    // stars = { total = 12, interval_min = 4, interval_max = 9 }; timed pickups have no total.
    void interval(const toml::table& t, std::string_view key, bool counted, IntervalSpawner& out) {
        std::string field = join("spawners", key);
        const toml::table* s =
            subtable(t, "spawners", key,
                     counted ? "a table such as { total = 12, interval_min = 4, interval_max = 9 }"
                             : "a table such as { interval_min = 25, interval_max = 40 }");
        if (!s) return;
        // total is a known key for counted pickups alone. Elsewhere it is refused by name, so an
        // author does not set a limit that would have no effect.
        bool known = counted
                         ? only_keys(*s, field, {"total", "interval_min", "interval_max", "height"})
                         : only_keys(*s, field, {"interval_min", "interval_max", "height"});
        if (!known) return;
        interval_fields(*s, field, counted, out);
    }

    // The keys of an interval table, already checked by name.
    void interval_fields(const toml::table& s, const std::string& field, bool counted,
                         IntervalSpawner& out) {
        // The presence of the table is enough: an empty one marks the spawner as used and keeps
        // the default interval.
        out.used = true;
        if (counted) integer(s, field, "total", 0, 1000, out.total);
        integer(s, field, "interval_min", 1, 600, out.interval_min);
        // The limits lie one above those of interval_min because this end is not drawn itself: 600
        // and 601 give 600 each time.
        integer(s, field, "interval_max", 2, 601, out.interval_max);
        number(s, field, "height", 0, 100, out.height);
        // The draw is from interval_min to interval_max - 1.
        if (!failed() && out.interval_max <= out.interval_min)
            expected(line_in(s, "interval_max"), field + ".interval_max",
                     "an integer more than " + field + ".interval_min (" +
                         std::to_string(out.interval_min) + ")");
    }

    void spawners(const toml::table& t, SpawnerSettings& out) {
        if (!only_keys(t, "spawners",
                       {"checkpoints", "stars", "cash", "shields", "health", "boost", "slow_motion",
                        "revive_token", "generators"}))
            return;
        counting(t, "checkpoints", out.checkpoints);
        // Stars are the one interval spawner here with a total; the flag decides which keys the
        // table may have.
        interval(t, "stars", true, out.stars);
        counting(t, "cash", out.cash);
        interval(t, "shields", false, out.shields);
        interval(t, "health", false, out.health);
        interval(t, "boost", false, out.boost);
        interval(t, "slow_motion", false, out.slow_motion);
        boolean(t, "spawners", "revive_token", out.revive_token);
        generators(t, out.generators);
    }

    // generators = [{ template = "fuel", interval_min = 30, interval_max = 60, height = 2 }]
    void generators(const toml::table& t, std::vector<GeneratorSettings>& out) {
        const toml::node* n = t.get("generators");
        if (!n) return;
        const char* example =
            "a list of up to 16 tables such as { template = \"fuel\", interval_min = 30, "
            "interval_max = 60 }";
        const toml::array* a = n->as_array();
        // An empty list passes and adds no generator.
        if (!a || a->size() > 16)
            return expected(toml_line(n->source()), "spawners.generators", example);
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            std::string field = "spawners.generators[" + std::to_string(i) + "]";
            const toml::table* g = (*a)[i].as_table();
            int line = toml_line((*a)[i].source());
            if (!g) return expected(line, field, example);
            if (!only_keys(*g, field, {"template", "interval_min", "interval_max", "height"}))
                return;
            // A fresh entry for each table, so an interval left out falls back to the default and
            // not to the previous generator's value.
            GeneratorSettings gen;
            const toml::node* name = g->get("template");
            // Made before the tests because two messages use it. The names come from PickupModels,
            // which also decides below whether a name is known.
            std::string what = "the name of a pickup template: ";
            what += PickupModels::name_list();
            if (!name) return fail(line, field + ".template", "missing; expected " + what);
            const auto* s = name->as_string();
            // A value that is not a text gives null and gets the same message as an unknown name.
            if (!s || !PickupModels::find(s->get()))
                return expected(toml_line(name->source()), field + ".template", what);
            gen.template_name = s->get();
            // Shares the range and order checks of the timed pickups; false because a generator
            // has no total.
            interval_fields(*g, field, false, gen.timing);
            out.push_back(std::move(gen));
        }
    }

    // A target above what the race places can never be met.
    void objectives(const toml::table& t, const SpawnerSettings& sp, ObjectiveSettings& out) {
        if (!only_keys(t, "objectives", {"checkpoints", "stars", "cash"})) return;
        struct Target {
            const char* key;
            int placed;
            const char* from;
            int* value;
        };
        // Each row ties a key to the number placed, the field that number comes from and the
        // target to write, so one loop body serves all three.
        for (const Target& g : {Target{"checkpoints", sp.checkpoints.total,
                                       "spawners.checkpoints.total", &out.checkpoints},
                                Target{"stars", sp.stars.total, "spawners.stars.total", &out.stars},
                                Target{"cash", sp.cash.total, "spawners.cash.total", &out.cash}}) {
            const toml::node* n = t.get(g.key);
            if (!n) continue;
            int placed = std::max(g.placed, 1);  // a counting spawner places at least one
            const auto* v = n->as_integer();
            // The bound is inclusive: with 6 checkpoints placed, a target of 6 passes and 7 is
            // refused.
            if (!v || v->get() < 0 || v->get() > placed)
                return expected(toml_line(n->source()), join("objectives", g.key),
                                "an integer from 0 to " + std::to_string(placed) +
                                    ", what the race places (" + g.from + ")");
            *g.value = int(v->get());
        }
    }

    void traffic(const toml::table& t, TrafficSettings& out) {
        if (!only_keys(
                t, "traffic",
                {"vehicles_per_lane", "speed", "spacing", "first", "light_every", "lane_changes"}))
            return;
        // Kept for check_traffic_places, which runs after the track is generated and is not given
        // the TOML table.
        out.line = toml_line(t.source());
        // The track does not exist yet, so indexes are held to the largest a track may have.
        // check_traffic_places applies the real limit later.
        int top = int(LevelFile::kMaxWaypoints) - 1;
        per_lane(t, "traffic", "vehicles_per_lane", 0, 20, out.vehicles_per_lane);
        three_numbers(t, "traffic", "speed", 1, 1000, out.speed);
        integer(t, "traffic", "spacing", 1, 1000, out.spacing);
        integer(t, "traffic", "first", 0, top, out.first);
        integer(t, "traffic", "light_every", 0, 20, out.light_every);
        const toml::node* n = t.get("lane_changes");
        if (!n) return;
        const toml::array* a = n->as_array();
        const std::string what = "a list of up to 64 tables {lane, leave, back}";
        if (!a || a->size() > 64)
            return expected(toml_line(n->source()), "traffic.lane_changes", what);
        // The list in the file replaces what was there and is not added to it. An empty list
        // leaves no lane changes, while a missing key returns above and keeps them.
        out.lane_changes.clear();
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            // Entries are counted from 1 in the message, so the first is traffic.lane_changes[1].
            std::string field = "traffic.lane_changes[" + std::to_string(i + 1) + "]";
            const toml::table* c = (*a)[i].as_table();
            if (!c)
                return expected(toml_line((*a)[i].source()), field, "a table {lane, leave, back}");
            if (!only_keys(*c, field, {"lane", "leave", "back"})) return;
            TrafficLaneChange lc;
            lc.line = toml_line(c->source());
            // Lanes are numbered from 1 here. All three fields are required, since a change makes
            // no sense with a default waypoint.
            integer(*c, field, "lane", 1, 3, lc.lane, true);
            integer(*c, field, "leave", 0, top, lc.leave, true);
            integer(*c, field, "back", 0, top, lc.back, true);
            // The comparison means something only when both waypoints were read, hence the test of
            // failed() first.
            if (!failed() && lc.leave == lc.back)
                expected(lc.line, field + ".back", "a waypoint other than leave's");
            out.lane_changes.push_back(lc);
        }
    }

    void hurdles(const toml::table& t, HurdleSettings& out) {
        if (!only_keys(t, "hurdles",
                       {"enabled", "sites", "site_waypoints", "readjust_point", "stunt_points",
                        "wave_points", "track_over_after"}))
            return;
        // A provisional limit, as in traffic; check_hurdle_places narrows it to the generated
        // track.
        int top = int(LevelFile::kMaxWaypoints) - 1;
        boolean(t, "hurdles", "enabled", out.enabled);
        // The same constant as minimum and maximum asks for exactly that many sites, whereas the
        // point lists below take from 1 to 64.
        int_list(t, "hurdles", "sites", 0, top, HurdleSettings::kSites, HurdleSettings::kSites,
                 out.sites);
        integer(t, "hurdles", "site_waypoints", 5, 50, out.site_waypoints);
        integer(t, "hurdles", "readjust_point", 0, top, out.readjust_point);
        int_list(t, "hurdles", "stunt_points", 0, top, 1, 64, out.stunt_points);
        int_list(t, "hurdles", "wave_points", 0, top, 1, 64, out.wave_points);
        integer(t, "hurdles", "track_over_after", 1, 3600, out.track_over_after);
    }

    // One of a list of names; the index of the name found goes to `out`.
    template <size_t N>
    void name_of(const toml::table& t, std::string_view prefix, std::string_view key,
                 const std::array<std::string_view, N>& names, bool required, int& out) {
        std::string what = "one of";
        // The first name follows a space and the later ones a comma, which gives: one of "day",
        // "dusk".
        for (size_t i = 0; i < N; ++i) what += (i ? ", \"" : " \"") + std::string(names[i]) + "\"";
        const toml::node* n = t.get(key);
        if (!n) {
            if (required)
                fail(toml_line(t.source()), join(prefix, key), "missing; expected " + what);
            return;
        }
        const auto* v = n->as_string();
        // v is null when the value is not a text; the loop is then skipped and the error below is
        // reported.
        for (size_t i = 0; v && i < N; ++i)
            if (v->get() == names[i]) {
                out = int(i);
                return;
            }
        expected(toml_line(n->source()), join(prefix, key), what);
    }

    void scenery(const toml::table& t, ScenerySettings& out) {
        if (!only_keys(t, "scenery", {"setting", "light", "density", "water"})) return;
        // light starts at 0, so a file without it gets day. water starts from the present side, so
        // a missing key leaves that side unchanged.
        int setting = 0, light = 0, water = out.water_left ? 0 : 1;
        name_of(t, "scenery", "setting", kSceneryNames, true, setting);
        static constexpr std::array<std::string_view, 2> kLights{"day", "dusk"};
        name_of(t, "scenery", "light", kLights, false, light);
        number(t, "scenery", "density", 0, 3, out.density);
        static constexpr std::array<std::string_view, 2> kSides{"left", "right"};
        name_of(t, "scenery", "water", kSides, false, water);
        // The index found is cast straight to the enum, so kSceneryNames must keep the order of
        // Setting, and kLights that of Light. Reordering one alone would change what a file means.
        out.setting = ScenerySettings::Setting(setting);
        out.light = ScenerySettings::Light(light);
        out.water_left = water == 0;
    }
};

// One of a few words.
bool choice(Reader& rd, const toml::table& t, std::string_view key,
            std::initializer_list<std::string_view> words, int& out) {
    // True also when the key is absent, with out unchanged; false is returned only after an error
    // has been recorded.
    const toml::node* n = t.get(key);
    if (!n) return true;
    const auto* v = n->as_string();
    int i = 0;
    for (std::string_view w : words) {
        if (v && v->get() == w) {
            out = i;
            return true;
        }
        ++i;
    }
    std::string what = "one of";
    // Holds what goes before the next word, its opening quote included. After the first word it
    // changes to the form with a comma.
    const char* sep = " \"";
    for (std::string_view w : words) {
        what += sep;
        what += w;
        what += '"';
        sep = ", \"";
    }
    // The section's name is fixed in the message, so this helper fits [intro] only.
    rd.expected(toml_line(n->source()), "intro." + std::string(key), what);
    return false;
}

// [intro]: the clip file is a plain file name in content/clips, never a path.
void read_intro(Reader& rd, const toml::table& t, IntroSettings& out) {
    if (!rd.only_keys(t, "intro", {"clips", "sequence", "fade_rate", "countdown", "pulse_rate"}))
        return;
    if (const toml::node* n = t.get("clips")) {
        const auto* v = n->as_string();
        // More than 5 bytes means that something stands before the ending: ".toml" has exactly 5
        // and fails. The size is tested first, so reading the first character is valid.
        bool ok = v && v->get().size() > 5 && v->get().size() <= 64 &&
                  v->get().ends_with(".toml") && v->get()[0] != '.';
        // The loop reads unsigned chars because isalnum is undefined for negative values. A slash
        // is not among the characters allowed, which keeps the name within one folder.
        if (ok)
            for (unsigned char c : v->get())
                ok = ok && (std::isalnum(c) || c == '_' || c == '-' || c == '.');
        if (!ok)
            return rd.expected(toml_line(n->source()), "intro.clips",
                               "the name of a clip file in content/clips, such as "
                               "\"intro_1.toml\" (letters, digits, '_', '-' and '.')");
        out.clips = v->get();
    }
    // Starting from the present values lets a missing key cast back to the same enum value. The
    // word lists below must keep the order of their enums.
    int sequence = int(out.sequence), countdown = int(out.countdown);
    if (!choice(rd, t, "sequence", {"scripted", "fade"}, sequence)) return;
    if (!choice(rd, t, "countdown", {"heartbeat", "beat"}, countdown)) return;
    out.sequence = IntroSettings::Sequence(sequence);
    out.countdown = IntroSettings::Countdown(countdown);
    rd.number(t, "intro", "fade_rate", 0.05, 20, out.fade_rate);
    rd.number(t, "intro", "pulse_rate", 0.05, 20, out.pulse_rate);
}

// Carries the message alone; the level is left unset.
LevelLoad failure(std::string message) {
    LevelLoad r;
    r.error = std::move(message);
    return r;
}

// Hurdle sites, ramp places and wave points must be waypoints of the generated track, and
// two sites may not share a waypoint (clearing one would rename the other's).
// The traffic runs round its path for ever: the path must close, and its lane changes lie on
// the track's waypoints, one marker per waypoint.
std::string check_traffic_places(const LevelSettings& level, Reader& rd) {
    const TrafficSettings& ts = level.traffic;
    const int count = int(level.waypoints.size());
    // An open track is refused only when there are vehicles to drive on it, so zero in each lane
    // allows track.closed = false.
    if (ts.total() > 0 && !level.closed)
        rd.expected(ts.line, "traffic.vehicles_per_lane",
                    "no vehicles on a track that does not close (track.closed = false): the "
                    "traffic path must close to run round");
    // Covers a default as well, when the file does not give first.
    if (ts.first >= count && !rd.failed())
        rd.expected(ts.line, "traffic.first",
                    "a waypoint index from 0 to " + std::to_string(count - 1));
    // Collects both ends of each change seen so far. After a change from 4 to 9, one from 9 to 12
    // is refused because 9 is taken.
    std::vector<int> used;
    for (size_t i = 0; i < ts.lane_changes.size() && !rd.failed(); ++i) {
        const TrafficLaneChange& lc = ts.lane_changes[i];
        // Counts from 1 like the reader, so both stages name an entry alike.
        std::string field = "traffic.lane_changes[" + std::to_string(i + 1) + "]";
        for (int w : {lc.leave, lc.back}) {
            if (w >= count)
                rd.expected(lc.line, field,
                            "waypoint indexes from 0 to " + std::to_string(count - 1) +
                                ", the track's last waypoint");
            else if (std::find(used.begin(), used.end(), w) != used.end())
                rd.expected(
                    lc.line, field,
                    "a waypoint without another lane change (" + std::to_string(w) + " has one)");
            used.push_back(w);
        }
    }
    return rd.failed() ? rd.error() : "";
}

// Runs once the waypoints exist, and returns the Reader's error or an empty string when the places
// fit.
std::string check_hurdle_places(const toml::table& h, const LevelSettings& level, Reader& rd) {
    const HurdleSettings& hs = level.hurdles;
    int count = int(level.waypoints.size());
    std::string top = std::to_string(count - 1) + ", the track's last waypoint";
    // The places may be defaults that the file never mentions; the line of the [hurdles] table is
    // then given instead.
    auto line = [&h](std::string_view key) {
        const toml::node* n = h.get(key);
        return toml_line(n ? n->source() : h.source());
    };
    for (int p : hs.stunt_points)
        if (p >= count)
            rd.expected(line("stunt_points"), "hurdles.stunt_points",
                        "waypoint indexes from 0 to " + top);
    for (int p : hs.wave_points)
        if (p >= count)
            rd.expected(line("wave_points"), "hurdles.wave_points",
                        "waypoint indexes from 0 to " + top);
    if (hs.readjust_point >= count)
        rd.expected(line("readjust_point"), "hurdles.readjust_point",
                    "a waypoint index from 0 to " + top);
    // A sorted copy, since an overlap then shows between neighbours; the settings keep the order
    // of the file.
    std::vector<int> starts = hs.sites;
    std::sort(starts.begin(), starts.end());
    for (size_t i = 0; i < starts.size() && !rd.failed(); ++i) {
        int end = starts[i] + hs.site_waypoints;  // one past the site's last waypoint
        // With sites of 10 waypoints on a track of 100, a start at 90 ends at 100 and passes,
        // while 91 is refused. Starts at 20 and 30 just fit next to each other; 20 and 29 overlap.
        if (end > count)
            rd.expected(line("sites"), "hurdles.sites",
                        "sites of " + std::to_string(hs.site_waypoints) +
                            " waypoints that start from 0 to " +
                            std::to_string(count - hs.site_waypoints) + " (the track has " +
                            std::to_string(count) + " waypoints)");
        else if (i + 1 < starts.size() && starts[i + 1] < end)
            rd.expected(line("sites"), "hurdles.sites",
                        "sites at least hurdles.site_waypoints (" +
                            std::to_string(hs.site_waypoints) + ") apart; the sites at " +
                            std::to_string(starts[i]) + " and " + std::to_string(starts[i + 1]) +
                            " overlap");
    }
    return rd.failed() ? rd.error() : std::string();
}

// The order of the steps matters: some sections set defaults or bounds for later ones, and the
// index checks need the generated track. An expected_number of 0 means that any number in the
// range will do.
LevelLoad parse_document(std::string_view text, const std::string& path, int expected_number) {
    toml::table root;
    std::string error;
    if (!parse_toml(text, path, LevelFile::kMaxNesting, root, error)) return failure(error);

    Reader rd(path);
    auto level = std::make_shared<LevelSettings>();
    level->path = path;
    // The result is not used: reading goes on, and an unknown key is caught by the tests of
    // failed() further down.
    rd.only_keys(root, "",
                 {"name", "number", "laps", "track", "player", "mover", "fuel", "lanes", "spawners",
                  "objectives", "traffic", "hurdles", "scenery", "intro"});
    rd.text(root, "name", 64, level->name);
    rd.integer(root, "", "number", 1, 9, level->number, true);
    // When nothing has failed the required number was read, so the key exists and root.get cannot
    // give null in the message below.
    if (!rd.failed() && expected_number > 0 && level->number != expected_number)
        rd.expected(toml_line(root.get("number")->source()), "number",
                    std::to_string(expected_number) + ", the number in the file's name");
    rd.integer(root, "", "laps", 1, 99, level->laps, true);

    const toml::table* track = rd.section(root, "track");
    if (!track && !rd.failed())
        rd.fail(1, "track", "missing; expected a [track] table with its segments");
    if (track && rd.only_keys(*track, "track",
                              {"closed", "waypoint_spacing", "lap_line_distance", "segments"})) {
        rd.boolean(*track, "track", "closed", level->closed);
        rd.number(*track, "track", "waypoint_spacing", 5, 500, level->waypoint_spacing);
        rd.number(*track, "track", "lap_line_distance", 11, 1000, level->lap_line_distance);
        rd.segments(*track, *level);
    }
    // The mover follows the track's closed flag unless [mover] sets closePath itself, so this has
    // to come before that section is read.
    level->mover.closePath = level->closed;

    if (const toml::table* t = rd.section(root, "player");
        t && rd.only_keys(*t, "player",
                          {"turn_speed", "straight_speed", "acceleration", "turn_reduction",
                           "turn_angle", "speed_per_lap"})) {
        PlayerSpeeds& p = level->player;
        rd.integer(*t, "player", "turn_speed", 1, 1000, p.turn_speed);
        rd.integer(*t, "player", "straight_speed", 1, 1000, p.straight_speed);
        rd.integer(*t, "player", "acceleration", 1, 1000, p.acceleration);
        rd.integer(*t, "player", "turn_reduction", 1, 1000, p.turn_reduction);
        rd.integer(*t, "player", "turn_angle", 0, 89, p.turn_angle);
        rd.integer(*t, "player", "speed_per_lap", 0, 200, p.speed_per_lap);
    }
    if (const toml::table* t = rd.section(root, "mover");
        t && rd.only_keys(*t, "mover", {"speed", "closePath", "lookAhead", "sizeToAdd"})) {
        MoverSettings& m = level->mover;
        rd.number(*t, "mover", "speed", 0, 1000, m.speed);
        rd.boolean(*t, "mover", "closePath", m.closePath);
        rd.number(*t, "mover", "lookAhead", 0, 0.5, m.lookAhead);
        rd.number(*t, "mover", "sizeToAdd", -100, 100, m.sizeToAdd);
    }
    if (const toml::table* t = rd.section(root, "fuel");
        t && rd.only_keys(*t, "fuel", {"consumption", "per_lap"})) {
        rd.number(*t, "fuel", "consumption", 0, 1, level->fuel.consumption);
        rd.number(*t, "fuel", "per_lap", 0, 1, level->fuel.per_lap);
    }
    if (const toml::table* t = rd.section(root, "lanes");
        t && rd.only_keys(*t, "lanes", {"difficulty_start", "difficulty_decrease"})) {
        rd.three_ints(*t, "lanes", "difficulty_start", -1000, 1000, level->lanes.start);
        rd.three_ints(*t, "lanes", "difficulty_decrease", -1000, 1000, level->lanes.decrease);
    }
    if (const toml::table* t = rd.section(root, "spawners")) rd.spawners(*t, level->spawners);
    // Read after the spawners, whose totals bound the targets.
    if (const toml::table* t = rd.section(root, "objectives"); t && !rd.failed())
        rd.objectives(*t, level->spawners, level->objectives);
    if (const toml::table* t = rd.section(root, "traffic")) rd.traffic(*t, level->traffic);
    if (const toml::table* t = rd.section(root, "hurdles")) rd.hurdles(*t, level->hurdles);
    if (const toml::table* t = rd.section(root, "scenery")) rd.scenery(*t, level->scenery);
    if (const toml::table* t = rd.section(root, "intro"); t && !rd.failed())
        read_intro(rd, *t, level->intro);
    // The code below depends on this return: past it track is not null and has a list of at least
    // one segment, because the lack of either has recorded an error.
    if (rd.failed()) return failure(rd.error());

    // The track.
    int seg_line = 1;
    if (const toml::node* n = track->get("segments")) seg_line = toml_line(n->source());
    // Made for its length alone; generate_track builds its own from the same segments.
    TrackLayout layout(level->segments);
    // Estimated before any waypoint is made, so an oversized track is refused without building it.
    // One waypoint per segment is added as a margin: length 20000 at spacing 5 with 10 segments
    // counts as 4010.
    double estimate =
        double(layout.length()) / double(level->waypoint_spacing) + double(level->segments.size());
    if (estimate > double(LevelFile::kMaxWaypoints)) {
        rd.expected(seg_line, "track.segments",
                    "a track of at most " + std::to_string(LevelFile::kMaxWaypoints) +
                        " waypoints (raise track.waypoint_spacing or shorten the track)");
        return failure(rd.error());
    }
    // The text describes the gap only; the line and field of the message are added here.
    std::string closure = LevelFile::generate_track(*level);
    if (!closure.empty()) {
        rd.fail(seg_line, "track.segments", closure);
        return failure(rd.error());
    }
    // Counted on the generated waypoints, since a short track can satisfy the estimate above and
    // still have too few.
    if (level->waypoints.size() < 4) {
        rd.expected(seg_line, "track.segments", "a track long enough for at least 4 waypoints");
        return failure(rd.error());
    }
    // Equality passes: a track of length 400 allows a distance of up to 200.
    if (level->lap_line_distance * 2 > level->track_length) {
        // Stays 1 when the distance is a default that the file does not give.
        int line = 1;
        if (const toml::node* n = track->get("lap_line_distance")) line = toml_line(n->source());
        rd.expected(line, "track.lap_line_distance",
                    "at most half the track's length (" +
                        toml_number_text(double(level->track_length)) + ")");
        return failure(rd.error());
    }
    // A value of another type has failed in section already, so null here means that the file has
    // no [hurdles], and the check is skipped.
    if (const toml::table* h = root.get_as<toml::table>("hurdles")) {
        std::string problem = check_hurdle_places(*h, *level, rd);
        if (!problem.empty()) return failure(problem);
    }
    if (root.get_as<toml::table>("traffic")) {
        std::string problem = check_traffic_places(*level, rd);
        if (!problem.empty()) return failure(problem);
    }
    LevelLoad ok;
    // Handed over after the last check, so a failed load carries no half-checked level.
    ok.level = std::move(level);
    return ok;
}

}  // namespace

// Fills in the length and waypoints from the segments and returns an empty string when the track
// is usable as it stands. Both are stored before the closing test, so the level has them even when
// a message is returned.
std::string LevelFile::generate_track(LevelSettings& level) {
    TrackLayout layout(level.segments);
    level.track_length = layout.length();
    level.waypoints = layout.waypoints(level.waypoint_spacing, level.closed);
    // An open track may end anywhere, so the closing test applies to closed ones only.
    if (!level.closed || layout.closes()) return "";
    TrackLayout::Pose e = layout.end();
    // Right turns add and left turns subtract: four rights of 90 give 360, a right and a left of
    // 90 give 0. The sum helps an author see which way the track falls short.
    double turn = 0;
    for (const TrackSegment& s : level.segments)
        turn += s.kind == TrackSegment::Kind::right  ? double(s.angle)
                : s.kind == TrackSegment::Kind::left ? -double(s.angle)
                                                     : 0.0;
    char buf[256];
    // snprintf never writes past the size it is given; a longer text would be cut.
    std::snprintf(
        buf, sizeof buf,
        "a closed track must end where it began, heading +z; it ends at (%.1f, %.1f) heading %.1f "
        "degrees, %.1f units from the start (a total turn of %.1f degrees)",
        double(e.position.x), double(e.position.z), double(e.heading), double(layout.closing_gap()),
        turn);
    return buf;
}

// The number in a name such as content/levels/level_3.toml, here 3; level_03.toml gives 3 too. A
// name of another form gives 0, which switches off the comparison in parse_document.
int LevelFile::number_in_name(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view pre = "level_", post = ".toml";
    // At least one character must stand between the two parts: "level_.toml" has exactly 11 and is
    // refused. Testing the size first also keeps the subtractions below from wrapping round.
    if (name.size() <= pre.size() + post.size() || name.substr(0, pre.size()) != pre ||
        name.substr(name.size() - post.size()) != post)
        return 0;
    std::string_view digits = name.substr(pre.size(), name.size() - pre.size() - post.size());
    // Four digits at most keep n within 9999, so the sum below cannot overflow.
    if (digits.size() > 4) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// For text without a numbered file name: 0 leaves the number unchecked apart from its range of 1
// to 9.
LevelLoad LevelFile::parse(std::string_view text, const std::string& path) {
    return parse(text, path, 0);
}

LevelLoad LevelFile::parse(std::string_view text, const std::string& path, int expected_number) {
    // What is thrown while parsing, a failed allocation for instance, ends here and becomes an
    // error in the result.
    try {
        return parse_document(text, path, expected_number);
    } catch (const std::exception& e) {
        return failure(path + ": cannot be read: " + e.what());
    } catch (...) {
        // Reached by an exception not derived from std::exception, which has no text to add.
        return failure(path + ": cannot be read");
    }
}

LevelLoad LevelFile::load(const std::string& path) {
    std::string text, error;
    if (!TextFile::read(path, kMaxFileBytes, text, error)) return failure(error);
    // The number in the name goes along, so level_3.toml with number = 4 inside is refused.
    return parse(text, path, number_in_name(path));
}

}  // namespace skv
