/*
 * Turns a level's TOML text into LevelSettings, or into one error message with the file, line and
 * field. load reads the file and passes on the number in its name; parse wraps parse_document so
 * that exceptions become errors too. Inside, a Reader checks and copies the fields and keeps the
 * first problem. The track's waypoints are generated only after all fields have passed, because
 * the later checks need valid segments and spacing. A result holds either a level or an error.
 */
#include "scenes/level_file.hpp"

#include <toml++/toml.h>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "scenes/text_file.hpp"
#include "scenes/track_layout.hpp"

namespace skv {

namespace {

// Six significant digits, so limits read naturally: 20000 stays "20000", 0.5 stays "0.5" and
// 1234.567 becomes "1234.57".
std::string fmt_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

int line_of(const toml::source_region& r) {
    return int(r.begin.line);
}

// Walks one document and keeps the first problem found.
class Reader {
  public:
    // The path is held by reference, so the string must outlive the reader.
    explicit Reader(const std::string& path) : path_(path) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Later problems are ignored once one is stored. Callers can therefore run many field readers
    // in a row and test failed() once at the end. A message looks like "level_3.toml:12: field
    // 'track.closed': expected true or false"; a line of 0 or less is left out.
    void fail(int line, std::string_view field, std::string_view what) {
        if (failed()) return;
        error_ = path_;
        if (line > 0) {
            error_ += ':';
            error_ += std::to_string(line);
        }
        error_ += ": field '";
        error_ += field;
        error_ += "': ";
        error_ += what;
    }
    void expected(int line, std::string_view field, std::string_view what) {
        fail(line, field, "expected " + std::string(what));
    }

    // Unknown keys are refused by name.
    bool only_keys(const toml::table& t, std::string_view prefix,
                   std::initializer_list<std::string_view> known) {
        for (auto&& [k, v] : t) {
            bool ok = false;
            for (std::string_view n : known) ok = ok || k.str() == n;
            if (ok) continue;
            std::string list;
            for (std::string_view n : known) list += (list.empty() ? "" : ", ") + std::string(n);
            fail(line_of(k.source()), join(prefix, k.str()),
                 "unknown key; expected one of " + list);
            return false;
        }
        return true;
    }

    // Top-level fields have an empty prefix and get no leading dot: "" and "laps" give "laps",
    // "track" and "closed" give "track.closed".
    static std::string join(std::string_view prefix, std::string_view key) {
        return prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
    }

    // Field readers: a missing optional field keeps `out`; a missing required one fails.
    void integer(const toml::table& t, std::string_view prefix, std::string_view key, int64_t lo,
                 int64_t hi, int& out, bool required = false) {
        std::string field = join(prefix, key);
        std::string what = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
        const toml::node* n = t.get(key);
        if (!n) {
            // A missing field has no line of its own, so the error points at the table that should
            // hold it.
            if (required) fail(line_of(t.source()), field, "missing; expected " + what);
            return;
        }
        // The type must match exactly: 3.0 is refused where 3 is wanted. The range is tested on
        // the 64-bit value, before the cast to int, so a huge number cannot wrap into range; lo
        // and hi must themselves fit an int.
        const auto* v = n->as_integer();
        if (!v || v->get() < lo || v->get() > hi)
            return expected(line_of(n->source()), field, what);
        out = int(v->get());
    }

    void number(const toml::table& t, std::string_view prefix, std::string_view key, double lo,
                double hi, float& out, bool required = false) {
        std::string field = join(prefix, key);
        std::string what = "a number from " + fmt_number(lo) + " to " + fmt_number(hi);
        const toml::node* n = t.get(key);
        if (!n) {
            if (required) fail(line_of(t.source()), field, "missing; expected " + what);
            return;
        }
        double v = 0;
        // Both limits are allowed values. A NaN would pass the two comparisons, so it has to be
        // stopped by as_number.
        if (!as_number(*n, v) || v < lo || v > hi)
            return expected(line_of(n->source()), field, what);
        out = float(v);
    }

    void boolean(const toml::table& t, std::string_view prefix, std::string_view key, bool& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        const auto* v = n->as_boolean();
        if (!v) return expected(line_of(n->source()), join(prefix, key), "true or false");
        out = v->get();
    }

    void text(const toml::table& t, std::string_view key, size_t max_len, std::string& out) {
        std::string what =
            "a text of 1 to " + std::to_string(max_len) + " characters, without control characters";
        const toml::node* n = t.get(key);
        if (!n) return fail(line_of(t.source()), key, "missing; expected " + what);
        const auto* v = n->as_string();
        // The length is counted in bytes, so a letter outside ASCII uses up two or more of
        // max_len.
        bool ok = v && !v->get().empty() && v->get().size() <= max_len;
        if (ok)
            for (unsigned char c : v->get()) ok = ok && c >= 0x20 && c != 0x7f;
        if (!ok) return expected(line_of(n->source()), key, what);
        out = v->get();
    }

    void three_ints(const toml::table& t, std::string_view prefix, std::string_view key, int lo,
                    int hi, std::array<int, 3>& out) {
        const toml::node* n = t.get(key);
        if (!n) return;
        std::string what =
            "a list of 3 integers from " + std::to_string(lo) + " to " + std::to_string(hi);
        const toml::array* a = n->as_array();
        if (!a || a->size() != 3) return expected(line_of(n->source()), join(prefix, key), what);
        // Filled aside first, so one bad entry leaves all three numbers of `out` as they were.
        std::array<int, 3> v{};
        for (size_t i = 0; i < 3; ++i) {
            const auto* e = (*a)[i].as_integer();
            if (!e || e->get() < lo || e->get() > hi)
                return expected(line_of(n->source()), join(prefix, key), what);
            v[i] = int(e->get());
        }
        out = v;
    }

    // A null result means either absent, with no error, or not a table, with an error stored. A
    // caller that needs the section must look at failed() to tell which.
    const toml::table* section(const toml::table& root, std::string_view key) {
        const toml::node* n = root.get(key);
        if (!n) return nullptr;
        const toml::table* t = n->as_table();
        if (!t) expected(line_of(n->source()), key, "a table ([" + std::string(key) + "])");
        return t;
    }

    // Integers are accepted as well, so { straight = 200 } needs no decimal point. Infinity and
    // NaN, which TOML can write, are refused.
    static bool as_number(const toml::node& n, double& out) {
        if (const auto* i = n.as_integer()) {
            out = double(i->get());
            return true;
        }
        if (const auto* f = n.as_floating_point()) {
            out = f->get();
            return std::isfinite(out);
        }
        return false;
    }

    void segments(const toml::table& track, LevelSettings& level) {
        const toml::node* n = track.get("segments");
        const char* what =
            "a list of segments such as { straight = 200 } or { right = 90, radius = 120 }";
        if (!n)
            return fail(line_of(track.source()), "track.segments",
                        std::string("missing; expected ") + what);
        const toml::array* a = n->as_array();
        // The upper limit bounds the work per file; an empty list would leave no track to lay out.
        if (!a || a->empty() || a->size() > 1000)
            return expected(line_of(n->source()), "track.segments",
                            std::string(what) + " (1 to 1000 of them)");
        for (size_t i = 0; i < a->size() && !failed(); ++i) {
            std::string field = "track.segments[" + std::to_string(i) + "]";
            const toml::node& e = (*a)[i];
            const toml::table* s = e.as_table();
            int line = line_of(e.source());
            if (!s)
                return expected(
                    line, field,
                    "a segment such as { straight = 200 } or { right = 90, radius = 120 }");
            if (!only_keys(*s, field, {"straight", "left", "right", "radius"})) return;
            // Counting the kinds catches both { radius = 120 }, with none, and { left = 90, right
            // = 90 }, with two.
            int kinds =
                int(s->contains("straight")) + int(s->contains("left")) + int(s->contains("right"));
            if (kinds != 1) return expected(line, field, "exactly one of straight, left or right");
            TrackSegment seg;
            seg.line = line;
            if (s->contains("straight")) {
                seg.kind = TrackSegment::Kind::straight;
                number(*s, field, "straight", 1, 20000, seg.length);
                // radius is a known key, so only_keys lets it through and a straight has to refuse
                // it here.
                if (const toml::node* r = s->get("radius"))
                    return fail(line_of(r->source()), field + ".radius",
                                "a straight has no radius");
            } else {
                bool right = s->contains("right");
                seg.kind = right ? TrackSegment::Kind::right : TrackSegment::Kind::left;
                number(*s, field, right ? "right" : "left", 1, 360, seg.angle);
                // The radius is required for a bend, while the angle's key is known to be present
                // from the count above.
                number(*s, field, "radius", 30, 20000, seg.radius, true);
            }
            // A segment whose number was refused is still added, but the loop then ends and
            // parse_document discards the level.
            level.segments.push_back(seg);
        }
    }

    // Free-form sections keep any key; values are numbers, flags, texts and lists of them.
    void free_table(const toml::table& t, const std::string& prefix, FreeSettings& out) {
        // Nested tables are flattened into dotted names: a speed under [traffic.cars] is stored as
        // "traffic.cars.speed". Values set before a problem stay in `out`, which does no harm as
        // the whole level is then dropped.
        for (auto&& [k, v] : t) {
            if (failed()) return;
            std::string field = prefix + "." + std::string(k.str());
            if (const toml::table* sub = v.as_table()) {
                free_table(*sub, field, out);
                continue;
            }
            FreeValue fv;
            if (!free_value(v, field, fv)) return;
            out.set(field, std::move(fv));
        }
    }

    bool free_value(const toml::node& n, const std::string& field, FreeValue& out, int depth = 0) {
        // Stored before the type is known, so that each value, list items included, carries its
        // own line for later messages.
        out.line = line_of(n.source());
        // 7 is kept as an integer and 7.0 as a real, so whoever reads the setting can tell them
        // apart.
        if (const auto* i = n.as_integer()) {
            out.kind = FreeValue::Kind::integer;
            out.integer = i->get();
        } else if (const auto* f = n.as_floating_point()) {
            out.kind = FreeValue::Kind::real;
            out.real = f->get();
            if (!std::isfinite(out.real)) {
                expected(out.line, field, "a finite number");
                return false;
            }
        } else if (const auto* b = n.as_boolean()) {
            out.kind = FreeValue::Kind::boolean;
            out.boolean = b->get();
        } else if (const auto* s = n.as_string()) {
            out.kind = FreeValue::Kind::text;
            out.text = s->get();
        } else if (const toml::array* a = n.as_array(); a && depth < 4) {
            out.kind = FreeValue::Kind::list;
            out.items.resize(a->size());
            for (size_t k = 0; k < a->size(); ++k)
                if (!free_value((*a)[k], field + "[" + std::to_string(k) + "]", out.items[k],
                                depth + 1))
                    return false;
        } else {
            expected(out.line, field, "a number, true or false, a text, or a list of them");
            return false;
        }
        return true;
    }

  private:
    const std::string& path_;
    std::string error_;
};

// Leaves the level pointer empty, with the reason in error.
LevelLoad failure(std::string message) {
    LevelLoad r;
    r.error = std::move(message);
    return r;
}

LevelLoad parse_document(std::string_view text, const std::string& path, int expected_number) {
    toml::table root;
    try {
        root = toml::parse(text, std::string_view(path));
    } catch (const toml::parse_error& e) {
        const auto& src = e.source();
        std::string msg = path + ":" + std::to_string(src.begin.line) +
                          ": syntax error: " + std::string(e.description());
        if (src.begin.column > 0) msg += " (column " + std::to_string(src.begin.column) + ")";
        return failure(msg);
    }

    Reader rd(path);
    auto level = std::make_shared<LevelSettings>();
    level->path = path;
    // The result can be ignored: an unknown key is already stored as the first error, and the
    // readers that follow cannot replace it.
    rd.only_keys(root, "",
                 {"name", "number", "laps", "track", "player", "mover", "fuel", "lanes", "spawners",
                  "objectives", "traffic", "hurdles"});
    rd.text(root, "name", 64, level->name);
    rd.integer(root, "", "number", 1, 9, level->number, true);
    // An expected_number of 0 means that no number is demanded. The failed() test comes first
    // because it proves that "number" is present, so get cannot return null below.
    if (!rd.failed() && expected_number > 0 && level->number != expected_number)
        rd.expected(line_of(root.get("number")->source()), "number",
                    std::to_string(expected_number) + ", the number in the file's name");
    rd.integer(root, "", "laps", 1, 99, level->laps, true);

    const toml::table* track = rd.section(root, "track");
    // A track of the wrong type has already been reported by section; this covers the one that is
    // absent.
    if (!track && !rd.failed())
        rd.fail(1, "track", "missing; expected a [track] table with its segments");
    if (track && rd.only_keys(*track, "track",
                              {"closed", "waypoint_spacing", "lap_line_distance", "segments"})) {
        rd.boolean(*track, "track", "closed", level->closed);
        rd.number(*track, "track", "waypoint_spacing", 5, 500, level->waypoint_spacing);
        rd.number(*track, "track", "lap_line_distance", 11, 1000, level->lap_line_distance);
        rd.segments(*track, *level);
    }
    // Set before [mover] is read, so the mover follows the track by default and an explicit
    // closePath still overrides it.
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
    // These sections are not checked against known names here; their values go into `extra` with
    // their lines.
    for (std::string_view s : {"spawners", "objectives", "traffic", "hurdles"})
        if (const toml::table* t = rd.section(root, s))
            rd.free_table(*t, std::string(s), level->extra);
    // Past this point the track table and at least one valid segment exist, so track is used below
    // without a test.
    if (rd.failed()) return failure(rd.error());

    // The track.
    int seg_line = 1;
    if (const toml::node* n = track->get("segments")) seg_line = line_of(n->source());
    TrackLayout layout(level->segments);
    // Checked before any waypoint is made. The limits alone would allow 1000 straights of 20000
    // units at a spacing of 5, which is 4,000,000 waypoints. One more for each segment is added to
    // the estimate.
    double estimate =
        double(layout.length()) / double(level->waypoint_spacing) + double(level->segments.size());
    if (estimate > double(LevelFile::kMaxWaypoints)) {
        rd.expected(seg_line, "track.segments",
                    "a track of at most " + std::to_string(LevelFile::kMaxWaypoints) +
                        " waypoints (raise track.waypoint_spacing or shorten the track)");
        return failure(rd.error());
    }
    // Fills in the waypoints and track_length, which the two checks below rely on. The returned
    // text is empty when the track is fine.
    std::string closure = LevelFile::generate_track(*level);
    if (!closure.empty()) {
        rd.fail(seg_line, "track.segments", closure);
        return failure(rd.error());
    }
    if (level->waypoints.size() < 4) {
        rd.expected(seg_line, "track.segments", "a track long enough for at least 4 waypoints");
        return failure(rd.error());
    }
    if (level->lap_line_distance * 2 > level->track_length) {
        int line = 1;
        if (const toml::node* n = track->get("lap_line_distance")) line = line_of(n->source());
        rd.expected(
            line, "track.lap_line_distance",
            "at most half the track's length (" + fmt_number(double(level->track_length)) + ")");
        return failure(rd.error());
    }
    LevelLoad ok;
    ok.level = std::move(level);
    return ok;
}

}  // namespace

// The length and waypoints are written even when the track fails to close, so the level is fit for
// use only if the returned text is empty. An open track is not tested for closing.
std::string LevelFile::generate_track(LevelSettings& level) {
    TrackLayout layout(level.segments);
    level.track_length = layout.length();
    level.waypoints = layout.waypoints(level.waypoint_spacing, level.closed);
    if (!level.closed || layout.closes()) return "";
    TrackLayout::Pose e = layout.end();
    double turn = 0;
    // Right turns add and left turns subtract. Three rights of 90 give 270, which tells the
    // level's author that a quarter turn is lacking for a simple loop.
    for (const TrackSegment& s : level.segments)
        turn += s.kind == TrackSegment::Kind::right  ? double(s.angle)
                : s.kind == TrackSegment::Kind::left ? -double(s.angle)
                                                     : 0.0;
    char buf[256];
    // snprintf never writes past the buffer; a longer message would be cut short.
    std::snprintf(
        buf, sizeof buf,
        "a closed track must end where it began, heading +z; it ends at (%.1f, %.1f) heading %.1f "
        "degrees, %.1f units from the start (a total turn of %.1f degrees)",
        double(e.position.x), double(e.position.z), double(e.heading), double(layout.closing_gap()),
        turn);
    return buf;
}

// "levels/level_3.toml" gives 3. Names of another form give 0, which the parser takes as no number
// to compare, and so does "level_0.toml".
int LevelFile::number_in_name(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view pre = "level_", post = ".toml";
    // The size test demands at least one character between the two parts and also keeps the substr
    // calls below in range.
    if (name.size() <= pre.size() + post.size() || name.substr(0, pre.size()) != pre ||
        name.substr(name.size() - post.size()) != post)
        return 0;
    std::string_view digits = name.substr(pre.size(), name.size() - pre.size() - post.size());
    // Four digits at most keep n at 9999 or below, so the sum cannot overflow.
    if (digits.size() > 4) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Makes no comparison with the file's name, even if the path holds a number.
LevelLoad LevelFile::parse(std::string_view text, const std::string& path) {
    return parse(text, path, 0);
}

LevelLoad LevelFile::parse(std::string_view text, const std::string& path, int expected_number) {
    try {
        return parse_document(text, path, expected_number);
    } catch (const std::exception& e) {
        return failure(path + ": cannot be read: " + e.what());
    } catch (...) {
        return failure(path + ": cannot be read");
    }
}

LevelLoad LevelFile::load(const std::string& path) {
    std::string text, error;
    // The reader's own message is passed on as it is, and a file it refuses, with kMaxFileBytes as
    // its limit, is never parsed.
    if (!TextFile::read(path, kMaxFileBytes, text, error)) return failure(error);
    return parse(text, path, number_in_name(path));
}

}  // namespace skv
