/*
 * Turns the text of command-line options into checked values in CommandLine or
 * BalanceCommand::Args. Each row of kOptions ties a name to the commands that take it, one store
 * function and its help. A caller gets a row from CommandOptions::find() and passes the option's
 * text to the row's run or balance function, whichever is not null; help() prints the same rows in
 * table order. The parsers at the top write their result only when the whole text is valid, and
 * some stores rely on this by passing them a field directly. A store that refuses its text returns
 * false with the reason in error.
 */
#include "app/option_table.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

#include "bot/balance_plan.hpp"
#include "common/number_chars.hpp"
#include "platform/render_scale.hpp"

namespace skv {

namespace {

// Each command is one bit, so a row joins several with | and find() and help() test them with &.
constexpr unsigned kPlay = CommandOption::kPlay, kSimulate = CommandOption::kSimulate,
                   kBalance = CommandOption::kBalance, kMerge = CommandOption::kMerge;

// Leaves out untouched on failure, which render_scale() needs because it passes the field itself.
// The word "auto" becomes kAuto before the range check, so that constant need not lie between kMin
// and kMax.
bool to_render_scale(const std::string& s, float& out) {
    if (s == "auto") {
        out = RenderScale::kAuto;
        return true;
    }
    // The limit counts characters, not value: 0.75 padded with zeros to 17 characters is refused
    // although it is in range.
    if (s.empty() || s.size() > 16) return false;
    float v = 0;
    auto r = skv::from_chars(s.data(), s.data() + s.size(), v);
    // Parsing "0.5x" stops at the x without an error, so the end pointer must be compared too. NaN
    // is false in both range comparisons and would pass them; isfinite() is what refuses it.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) ||
        v < RenderScale::kMin || v > RenderScale::kMax)
        return false;
    out = v;
    return true;
}

// The largest 64-bit value, 18446744073709551615, has 20 digits, hence the length limit. Leading
// zeros count towards it.
bool to_u64(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+') return false;
    uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Twenty nines pass the length test but overflow, which from_chars reports in r.ec. The
    // pointer test refuses text left over after the number, as in "12a".
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Checks only the form of the name, not whether such a scene exists.
bool scene_name_ok(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    // The loop variable is unsigned because isalnum() is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// Digits at s[at, at + n) as a number within [lo, hi].
bool digits(const std::string& s, size_t at, size_t n, int lo, int hi, int& out) {
    // The indexes are not checked here: the caller must know that s has at least at + n
    // characters, as to_date() does from its length test.
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        // Builds the number from the left: "07" gives 0, then 0 * 10 + 7 = 7. With the four digits
        // used at most, an int cannot overflow.
        v = v * 10 + (s[i] - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Accepts one fixed layout, so 2026-1-5T08:00:00 fails on its length of 17. That length test comes
// first in the condition, because the separator tests and digits() then index up to s[18].
bool to_date(const std::string& s, LocalDate& out) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':')
        return false;
    // A local copy, since digits() fills each part as it passes; a bad minute must not leave out
    // with a new year and month.
    LocalDate d;
    // The month has to be proved 1 to 12 here, before it indexes kDays below. Days get only a
    // rough limit of 31 at this point, and a second of 60 is refused.
    if (!digits(s, 0, 4, 1970, 9999, d.year) || !digits(s, 5, 2, 1, 12, d.month) ||
        !digits(s, 8, 2, 1, 31, d.day) || !digits(s, 11, 2, 0, 23, d.hour) ||
        !digits(s, 14, 2, 0, 59, d.minute) || !digits(s, 17, 2, 0, 59, d.second))
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Divisible by 4 but not by 100, or divisible by 400: 2024 and 2000 are leap years, 2100 is
    // not.
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // For February 2024 this is 28 + 1 = 29, so the 29th passes; for February 2023 it stays 28 and
    // the 29th is refused.
    int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > days) return false;
    out = d;
    return true;
}

// A fraction from 0 to 1 written in full (at most max_chars characters when not 0).
bool to_share(const std::string& s, size_t max_chars, double& out) {
    double v = -1;
    auto r = skv::from_chars(s.data(), s.data() + s.size(), v);
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // refused as well. Testing v < 0 || v > 1 instead would let it through.
    if (s.empty() || (max_chars && s.size() > max_chars) || r.ec != std::errc() ||
        r.ptr != s.data() + s.size() || !(v >= 0 && v <= 1))
        return false;
    out = v;
    return true;
}

// Returns false every time, so a store can set the error and leave in one statement. The message
// must end just before the value, which is appended to it.
bool fail(std::string& error, std::string message, const std::string& value) {
    error = std::move(message) + CommandLine::shown_arg(value);
    return false;
}

// Stores of the game's options.

template <bool CommandLine::*Field, bool To>
bool flag(std::string_view, const std::string&, CommandLine& o, std::string&) {
    // Field and value are template arguments, so one body serves every flag and each instance
    // still fits StoreRun. With To false an option can clear a field, as --no-vsync does with
    // vsync.
    o.*Field = To;
    return true;
}

// A file or folder: any text but an empty one.
template <std::string CommandLine::*Field>
bool path(std::string_view name, const std::string& v, CommandLine& o, std::string& error) {
    // Only emptiness is checked, not whether the file or folder exists. The name parameter is used
    // here because several options share this function and the message must say which one failed.
    if (v.empty()) {
        error = "option " + std::string(name) + " needs a non-empty value";
        return false;
    }
    o.*Field = v;
    return true;
}

// Leading zeros are allowed within the 20 characters, so "007" stores 7, while "10" parses and
// then fails the range.
bool level(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    long long n = 0;
    if (!CommandOptions::to_int(v, 1, 9, n, 20))
        return fail(error, "--level: expected a level number from 1 to 9, found ", v);
    // The range check has already bounded n, so the narrowing to int loses nothing.
    o.level = int(n);
    return true;
}

bool scene(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    if (!scene_name_ok(v))
        return fail(error,
                    "--scene: expected a scene name of letters, digits and _ (at most 64), found ",
                    v);
    o.scene = v;
    return true;
}

bool now(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    LocalDate d;
    if (!to_date(v, d))
        return fail(error, "--now: expected a local date and time YYYY-MM-DDTHH:MM:SS, found ", v);
    o.now = d;
    return true;
}

bool render_scale(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    // Passes the field directly; a refused text leaves the earlier scale in place.
    if (!to_render_scale(v, o.render_scale))
        return fail(error, "--render-scale: expected a scale from 0.5 to 1 or 'auto', found ", v);
    return true;
}

bool frames(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    long long n = 0;
    if (!CommandOptions::to_int(v, 1, 1000000, n, 20))
        return fail(error, "--frames: expected a number of frames from 1 to 1000000, found ", v);
    o.frames = int(n);
    return true;
}

bool ads_fill(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    double f = -1;
    if (!to_share(v, 16, f))
        return fail(error, "--ads-fill: expected a share of filled ad requests from 0 to 1, found ",
                    v);
    // Narrowing from double rounds to the nearest float, and since 0 and 1 are exact in both types
    // the result stays within 0 to 1.
    o.ads_fill = float(f);
    return true;
}

bool seconds(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    if (!CommandLine::to_seconds(v, o.seconds))
        return fail(error, "--seconds: expected game seconds more than 0 and at most 86400, found ",
                    v);
    return true;
}

// Uses to_u64() instead of to_int() because a long long ends at 9223372036854775807, about half of
// the seed's range.
bool seed(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    if (!to_u64(v, o.seed))
        return fail(error, "--seed: expected a whole number from 0 to 18446744073709551615, found ",
                    v);
    return true;
}

bool bot_skill(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    double s = 0;
    // A max_chars of 0 means no length limit, unlike the 16 characters of --ads-fill.
    if (!to_share(v, 0, s))
        return fail(error, "--bot-skill: expected a skill from 0 to 1, found ", v);
    o.bot_skill = float(s);
    return true;
}

bool bike(std::string_view, const std::string& v, CommandLine& o, std::string& error) {
    long long n = 0;
    if (!CommandOptions::to_int(v, 1, 5, n, 20))
        return fail(error, "--bike: expected a bike number from 1 to 5, found ", v);
    o.bike = int(n);
    return true;
}

// Stores of the balance options.

bool levels(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    // Set before the range is parsed, so it is true even when parse_range() then refuses the text.
    o.levels_given = true;
    return BalancePlan::parse_range(v, 1, 9, "level numbers", o.plan.levels, error);
}

// Uses the same range parser as levels(), with its own upper bound and noun for the messages.
bool bikes(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    return BalancePlan::parse_range(v, 1, 5, "bike numbers", o.plan.bikes, error);
}

bool skills(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    return BalancePlan::parse_skills(v, o.plan.skills, error);
}

// The messages of the balance stores leave out the option's name, as the caller puts it in front.
// The upper bound in the text comes from kMaxRaces, so message and check change together.
bool races(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    long long n = 0;
    if (!CommandOptions::to_int(v, 1, BalancePlan::kMaxRaces, n, 12))
        return fail(error,
                    "expected races per level, bike and skill from 1 to " +
                        std::to_string(BalancePlan::kMaxRaces) + ", found ",
                    v);
    o.plan.races = int(n);
    return true;
}

bool jobs(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    long long n = 0;
    if (!CommandOptions::to_int(v, 1, 1024, n, 12))
        return fail(error, "expected a number of threads from 1 to 1024, found ", v);
    o.jobs = int(n);
    return true;
}

// One text, K/N, fills two fields of the plan: the part to run and the number of parts.
bool shard(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    return BalancePlan::parse_shard(v, o.plan.shard, o.plan.shards, error);
}

// A separate store from seconds() because it fills BalanceCommand::Args. The table therefore has
// two --seconds rows, which find() tells apart.
bool sweep_seconds(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    if (!CommandLine::to_seconds(v, o.seconds))
        return fail(error, "expected seconds more than 0 and at most 86400, found ", v);
    return true;
}

bool out_dir(const std::string& v, BalanceCommand::Args& o, std::string& error) {
    if (v.empty()) return fail(error, "expected a folder, found ", v);
    o.out = v;
    return true;
}

// Play's options first, in the order its help lists them, then simulate's own, then the
// balance sweeps'.
const CommandOption kOptions[] = {
    {"--level", "N", kPlay | kSimulate, level, nullptr,
     "start at race N instead of the splash screen",
     "the race to run (none of --level, --level-file and --scene: the\n"
     "whole game from the splash screen \"bef_menu\")"},
    {"--level-file", "FILE", kPlay | kSimulate, path<&CommandLine::level_file>, nullptr,
     "start at the race of a level file, checked as validate checks it;\n"
     "it takes the place of the shipped level of its number",
     "runs the race of a level file, checked as validate checks it; the\n"
     "summary's level is the file's number"},
    {"--scene", "NAME", kPlay | kSimulate, scene, nullptr,
     "start at a scene by name: bef_menu, menu, garage, Level_N\n"
     "(names match without regard to case)",
     "start at a scene by name, as for playing"},
    {"--now", "DATE", kPlay | kSimulate, now, nullptr,
     "the local date and time the game sees, YYYY-MM-DDTHH:MM:SS\n"
     "(default: the system clock)",
     "the local date and time, YYYY-MM-DDTHH:MM:SS (default\n"
     "2026-01-01T12:00:00, so that runs repeat)"},
    {"--data-dir", "DIR", kPlay | kSimulate, path<&CommandLine::data_dir>, nullptr,
     "keep the saved progress in DIR (default: $XDG_DATA_HOME/skarvello,\n"
     "else ~/.local/share/skarvello)",
     "use the saved progress in DIR (default: a store in memory); its\n"
     "ads.toml, when there is one, wins over the content's, and the\n"
     "analytics events go to its analytics.jsonl"},
    {"--fullscreen", nullptr, kPlay, flag<&CommandLine::fullscreen, true>, nullptr,
     "open full screen", nullptr},
    {"--no-vsync", nullptr, kPlay, flag<&CommandLine::vsync, false>, nullptr,
     "do not wait for the display's refresh", nullptr},
    {"--render-scale", "S", kPlay, render_scale, nullptr,
     "draw the 3D scene at S times the window size, 0.5 to 1, and stretch\n"
     "it over the window (the text and buttons stay sharp); 'auto' starts\n"
     "small, lowers the scale a step whenever the frame rate drops under 72\n"
     "(before it reaches 60) and raises it again while the next step would\n"
     "still run at 120 frames a second\n"
     "(default: auto on a software rasteriser such as llvmpipe, else 1)",
     nullptr},
    {"--screenshot", "FILE", kPlay, path<&CommandLine::screenshot>, nullptr,
     "write a PNG of the window to FILE after N frames, then exit", nullptr},
    {"--frames", "N", kPlay, frames, nullptr, "the frames before the screenshot (default 60)",
     nullptr},
    {"--record", "FILE", kPlay | kSimulate, path<&CommandLine::record>, nullptr,
     "records the run from its first frame: on leaving, writes FILE (a\n"
     "replay: the level, seed, date, the saved values the run found and\n"
     "every step's input) and prints the summary the run ended with",
     "writes the run as a replay to FILE (see --replay)"},
    {"--replay", "FILE", kPlay | kSimulate, path<&CommandLine::replay>, nullptr,
     "shows a recorded run in the window, its input taken from FILE\n"
     "(Escape quits); the date and saved values are the recording's, and\n"
     "nothing is saved",
     "repeats the run recorded in FILE: its level or scene, seed, date,\n"
     "saved values (in a store in memory), step lengths and input; it\n"
     "takes none of --level, --scene, --seed, --now, --seconds, --input,\n"
     "--data-dir and --record (a --level-file must be the one recorded\n"
     "with). A replay of another version of the game or a damaged one is\n"
     "refused with the place and the problem; one that does not end as\n"
     "recorded says where the summary differs and exits with 1"},
    {"--ads-fill", "F", kPlay | kSimulate, ads_fill, nullptr,
     "the share of ad requests that find an ad, 0 to 1, over the ad\n"
     "settings (ads.toml); 0 makes every request fail",
     "the share of ad requests that find an ad, 0 to 1; 0 makes every\n"
     "request fail"},
    {"--seconds", "S", kSimulate, seconds, nullptr,
     "seconds to run in steps of 1/60 s (the world's real time; game time\n"
     "follows the time scale), more than 0 and at most 86400 (required)",
     nullptr},
    {"--seed", "K", kSimulate, seed, nullptr,
     "the world's random seed, 0 to 18446744073709551615 (default 1);\n"
     "the same seed and input give the same output",
     nullptr},
    {"--input", "FILE", kSimulate, path<&CommandLine::input>, nullptr,
     "frame-stamped input, one event a line ('#' starts a comment):\n"
     "  FRAME touch_down X Y | FRAME touch_move X Y | FRAME touch_up\n"
     "  FRAME swipe left|right|up|down | FRAME back\n"
     "  FRAME press NAME (clicks the shown button of that object name)\n"
     "the first step is frame 1; frames never decrease",
     nullptr},
    {"--trace", "FILE", kSimulate, path<&CommandLine::trace>, nullptr,
     "writes one CSV row per frame, with a header row:\n"
     "  frame,game_time,real_time,time_scale,pos_x,pos_y,pos_z,speed,\n"
     "  current_point,lane_offset,player_state (0 alive, 1 death,\n"
     "  2 lap_complete, 3 out_of_fuel) ...",
     nullptr},
    {"--events", "FILE", kSimulate, path<&CommandLine::events>, nullptr,
     "writes one JSON object per line for every game event, in frame\n"
     "order, each with \"frame\", \"type\" and its own fields (scene_load,\n"
     "contacts, pickups, hits, deaths, laps, sounds, share, open_url,\n"
     "notice, ad_request, ad_loaded, ad_shown, ad_closed, ad_reward,\n"
     "ad_failed with their \"kind\", analytics with its \"name\", ...)",
     nullptr},
    {"--audio-out", "FILE", kSimulate, path<&CommandLine::audio_out>, nullptr,
     "writes the race's mixed sound as a 48 kHz 16-bit stereo WAV file", nullptr},
    {"--bot", nullptr, kSimulate, flag<&CommandLine::bot, true>, nullptr,
     "a bot rides the race (with --level or --level-file): it changes\n"
     "lanes, spends boost and slow motion, dismisses the tutorial pages,\n"
     "takes a revive when it has a token and leaves by the end popup's\n"
     "menu button; the run stops then, or 3 s after the race has an\n"
     "outcome (--seconds defaults to 900)",
     nullptr},
    {"--bot-skill", "S", kSimulate, bot_skill, nullptr,
     "the bot's skill from 0 to 1 (default 0.7): its sight, reaction and\n"
     "slips; the same seed and skill ride the same race",
     nullptr},
    {"--bike", "N", kSimulate, bike, nullptr,
     "ride bike N, 1 to 5 (the saved \"Player\" and its full health, in the\n"
     "store in memory; not with --data-dir)",
     nullptr},
    {"--levels", "R", kBalance, nullptr, levels,
     "the levels, as N, A-B or a list such as 1,3-5 (default: all)", nullptr},
    {"--bikes", "R", kBalance, nullptr, bikes, "the bikes 1 to 5, the same way (default 1-5)",
     nullptr},
    {"--skills", "L", kBalance, nullptr, skills,
     "rider skills from 0 to 1, at most three decimals, such as\n"
     "0.2,0.5,0.8,1 (the default)",
     nullptr},
    {"--races", "N", kBalance, nullptr, races,
     "races per level, bike and skill, 1 to 1000000 (default 200); each\n"
     "race's seed follows from its level, bike, skill and number, so the\n"
     "same arguments give the same files whatever --jobs is",
     nullptr},
    {"--jobs", "N", kBalance, nullptr, jobs,
     "threads, each racing in a world of its own (default: every core\n"
     "this process may use)",
     nullptr},
    {"--shard", "K/N", kBalance, nullptr, shard,
     "run only every N-th race from the K-th: part K of N equal parts;\n"
     "'balance merge' puts the parts' folders together",
     nullptr},
    {"--seconds", "S", kBalance, nullptr, sweep_seconds,
     "the longest a race may run, in seconds of steps (default 900); a\n"
     "race without an outcome by then counts as \"racing\"",
     nullptr},
    {"--out", "DIR", kBalance | kMerge, nullptr, out_dir,
     "the folder for the files (made if missing); 'balance merge' writes\n"
     "the merged files there",
     nullptr},
};

}  // namespace

// The span views the static table itself, so it stays valid for as long as the program runs and
// keeps the rows' order.
std::span<const CommandOption> CommandOptions::all() {
    return kOptions;
}

// The name alone is not enough: --seconds has one row with run and another with balance.
// find("--seconds", true) passes over the first, whose balance is null, and returns the row with
// sweep_seconds. The result points into the table, so callers must not free it.
const CommandOption* CommandOptions::find(std::string_view name, bool balance, unsigned modes) {
    // The first matching row wins, so two rows with the same name, kind and a shared mode would
    // hide the later one.
    for (const CommandOption& o : kOptions)
        if (name == o.name && (balance ? o.balance != nullptr : o.run != nullptr) &&
            (o.modes & modes))
            return &o;
    return nullptr;
}

std::string CommandOptions::help(unsigned mode) {
    constexpr size_t kColumn = 19;  // where the help starts, after two spaces
    std::string out;
    for (const CommandOption& o : kOptions) {
        if (!(o.modes & mode)) continue;
        // A flag has a null value, and a std::string must not be built from null, hence the test.
        std::string head = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        // Pads the head to 19 characters: "--level N" has 9 and gets 10 spaces. A head of 18 or
        // more gets two spaces, so it never touches its help, which then starts further right.
        out +=
            "  " + head + std::string(head.size() + 2 > kColumn ? 2 : kColumn - head.size(), ' ');
        // Falls back to help when a row has no simulate_help, as with --bot. The comparison is
        // exact, so a mask of several bits gets the general text.
        std::string_view text = mode == kSimulate && o.simulate_help ? o.simulate_help : o.help;
        // Writes the text line by line: "a\nb" gives "a", a newline and the indent, then "b" and a
        // newline.
        for (size_t from = 0;;) {
            size_t end = text.find('\n', from);
            out += text.substr(from, end == std::string_view::npos ? end : end - from);
            out += '\n';
            // Leaves before the indent is added, so the next option starts at the left edge.
            if (end == std::string_view::npos) break;
            from = end + 1;
            // The two leading spaces plus the 19 of the column put continuation lines under the
            // first line of help.
            out += std::string(kColumn + 2, ' ');
        }
    }
    return out;
}

// Refuses spaces, a leading plus and trailing text. A minus sign parses, so negative numbers are
// kept out only by lo.
bool CommandOptions::to_int(const std::string& s, long long lo, long long hi, long long& out,
                            size_t max_chars) {
    // Bounds the leading zeros as well: twelve zeros and a 7 make 13 characters, too many for
    // --races or --jobs.
    if (s.empty() || s.size() > max_chars) return false;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Twenty characters can spell a number beyond long long; from_chars then sets r.ec, and the
    // value is refused rather than wrapped.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace skv
