/*
 * Turns the program's arguments into a CommandLine value or one line of error text. An optional
 * first word picks the mode, one left-to-right pass then reads the options, and checks that need
 * the whole line, such as a required option, come last. The number readers accept a text only when
 * all of it is a number in range, and leave their output alone otherwise. The help text and the
 * content folder lookup share no state with the parser.
 */
#include "platform/command_line.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace skv {

namespace {

bool to_int(const std::string& s, long long lo, long long hi, long long& out) {
    // Twenty characters are enough for every long long, the lowest being a minus sign and 19
    // digits.
    if (s.empty() || s.size() > 20) return false;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the pointer test is what refuses
    // "12x". A number too large for the type comes back as an error code, not as a wrapped value.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool to_u64(const std::string& s, uint64_t& out) {
    // The largest value, 18446744073709551615, has exactly 20 digits. The full range is needed
    // here, which is why to_int with its signed result does not serve for the seed.
    if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+') return false;
    uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Exponents are read too: "1e3" gives 1000, while "1e5" gives 100000 and is refused as more than a
// day of 86400 seconds.
bool to_seconds(const std::string& s, double& out) {
    if (s.empty() || s.size() > 32) return false;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan". A NaN compares false with both limits, so only the
    // isfinite test stops it.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v <= 0 ||
        v > 86400)
        return false;
    out = v;
    return true;
}

std::string shown_arg(const std::string& s) {
    std::string out = "'";
    for (unsigned char c : s.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
    if (s.size() > 80) out += "...";
    return out + "'";
}

}  // namespace

// The limits in this text are not tied to the checks. The 86400, for one, stands here, in
// to_seconds and in the error for --seconds, and a change has to reach all three.
std::string CommandLine::help() {
    return R"(Skarvello: a motorbike lane-racing game.

Usage:
  skarvello [options]             play: opens a window (without a display it says so
                                  and runs a headless demo race instead)
  skarvello validate FILE         checks a level file; prints "ok: FILE" or the problem
  skarvello simulate --level N --seconds S [--seed K] [--input FILE] [--trace FILE]
                     [--data-dir DIR]
                                  runs race N headless at fixed 1/60 s steps and prints
                                  one JSON object summing the run up
  skarvello --help                shows this text

Options for playing:
  --level N          start at race N instead of the splash screen
  --data-dir DIR     keep the saved progress in DIR (default: $XDG_DATA_HOME/skarvello,
                     else ~/.local/share/skarvello)
  --fullscreen       open full screen
  --no-vsync         do not wait for the display's refresh
  --screenshot FILE  write a PNG of the window to FILE after N frames, then exit
  --frames N         the frames before the screenshot (default 60)

Options for simulate:
  --level N          the race to run (required)
  --seconds S        seconds to run in steps of 1/60 s (the world's real time; game time
                     follows the time scale), more than 0 and at most 86400 (required)
  --seed K           the world's random seed, 0 to 18446744073709551615 (default 1);
                     the same seed and input give the same output
  --input FILE       frame-stamped input, one event a line ('#' starts a comment):
                       FRAME touch_down X Y | FRAME touch_move X Y | FRAME touch_up
                       FRAME swipe left|right|up|down | FRAME back
                     the first step is frame 1; frames never decrease
  --trace FILE       writes one CSV row per frame, with a header row:
                       frame,game_time,real_time,time_scale,pos_x,pos_y,pos_z,speed,
                       current_point,lane_offset,player_state (0 alive, 1 death,
                       2 lap_complete, 3 out_of_fuel) ...
  --data-dir DIR     use the saved progress in DIR (default: a store in memory)

The summary holds level, seed, scene, frames, game_seconds, real_seconds (the world's
clock), wall_seconds (the process's), current_point, waypoints, loops, player_state,
speed, lane_offset, time_scale and position.

Options take their value as "--level 2" or "--level=2".
Exit codes: 0 done, 1 failed (a bad level or input file, a failed run), 2 bad arguments.
)";
}

std::string CommandLine::content_dir() {
#ifdef SKV_CONTENT_DIR
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no directory instead
    // of throwing. The fallback is relative, so it depends on the working directory.
    if (std::filesystem::is_directory(SKV_CONTENT_DIR, ec)) return SKV_CONTENT_DIR;
#endif
    return "content";
}

bool CommandLine::parse(int argc, char** argv, CommandLine& out, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, out, error);
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    // Nothing from an earlier parse survives. On failure `out` may be partly filled, so it counts
    // only when the result is true.
    out = CommandLine{};
    size_t i = 0;
    // The command word is recognised in first place only; "--level 2 simulate" ends as an
    // unexpected argument.
    if (!args.empty() && args[0] == "validate") {
        out.mode = Mode::validate;
        i = 1;
    } else if (!args.empty() && args[0] == "simulate") {
        out.mode = Mode::simulate;
        i = 1;
    }
    std::vector<std::string> seen;
    bool have_seconds = false;
    for (; i < args.size(); ++i) {
        std::string a = args[i];
        // Help wins at once: later arguments are not looked at and required options are not asked
        // for. A mistake before it is still reported first.
        if (a == "--help" || a == "-h") {
            out.mode = Mode::help;
            return true;
        }
        if (a.size() < 2 || a[0] != '-' || a[1] != '-') {
            // A single dash does not make an option, so validate takes "-x" as its file name. A
            // second name is refused because `file` is already filled.
            if (out.mode == Mode::validate && out.file.empty() && !a.empty()) {
                out.file = a;
                continue;
            }
            error = out.mode == Mode::validate
                        ? "validate takes one FILE; unexpected " + shown_arg(a)
                        : "unexpected argument " + shown_arg(a);
            return false;
        }
        std::string name = a, value;
        bool inline_value = false;
        // Splits at the first '=', so "--trace=a=b" has the value "a=b".
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_value = true;
        }
        bool flag = name == "--fullscreen" || name == "--no-vsync";
        bool known = flag || name == "--level" || name == "--data-dir" || name == "--screenshot" ||
                     name == "--frames" || name == "--seconds" || name == "--seed" ||
                     name == "--input" || name == "--trace";
        if (!known) {
            error = "unknown option " + shown_arg(name);
            return false;
        }
        // Names are compared after the split, so "--level 2 --level=3" counts as given twice. Only
        // known names get this far, which lets the messages below print them without shown_arg.
        for (const std::string& s : seen)
            if (s == name) {
                error = "option " + name + " is given twice";
                return false;
            }
        seen.push_back(name);
        // Which options each command takes.
        bool play_only = flag || name == "--screenshot" || name == "--frames";
        bool sim_only =
            name == "--seconds" || name == "--seed" || name == "--input" || name == "--trace";
        // validate takes no options at all; --level and --data-dir are shared by play and
        // simulate.
        if (out.mode == Mode::validate || (out.mode == Mode::simulate && play_only) ||
            (out.mode == Mode::play && sim_only)) {
            const char* cmd = out.mode == Mode::validate   ? "validate"
                              : out.mode == Mode::simulate ? "simulate"
                                                           : "play";
            error = "option " + name + " does not apply to " + std::string(cmd) +
                    (out.mode == Mode::play ? " (it belongs to simulate)" : "");
            return false;
        }
        if (flag) {
            if (inline_value) {
                error = "option " + name + " takes no value";
                return false;
            }
            if (name == "--fullscreen") out.fullscreen = true;
            if (name == "--no-vsync") out.vsync = false;
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next argument is the value whatever it looks like: "--seed --trace" tries to
            // read "--trace" as the seed and fails there. The increment keeps the loop from seeing
            // it again.
            value = args[++i];
        }
        long long n = 0;
        if (name == "--level") {
            if (!to_int(value, 1, 9, n)) {
                error = "--level: expected a level number from 1 to 9, found " + shown_arg(value);
                return false;
            }
            out.level = int(n);
        } else if (name == "--frames") {
            if (!to_int(value, 1, 1000000, n)) {
                error = "--frames: expected a number of frames from 1 to 1000000, found " +
                        shown_arg(value);
                return false;
            }
            out.frames = int(n);
        } else if (name == "--seconds") {
            if (!to_seconds(value, out.seconds)) {
                error = "--seconds: expected game seconds more than 0 and at most 86400, found " +
                        shown_arg(value);
                return false;
            }
            // Remembers that the option was given, for the check after the loop.
            have_seconds = true;
        } else if (name == "--seed") {
            if (!to_u64(value, out.seed)) {
                error = "--seed: expected a whole number from 0 to 18446744073709551615, found " +
                        shown_arg(value);
                return false;
            }
        } else {
            if (value.empty()) {
                error = "option " + name + " needs a non-empty value";
                return false;
            }
            if (name == "--data-dir") out.data_dir = value;
            if (name == "--screenshot") out.screenshot = value;
            if (name == "--input") out.input = value;
            if (name == "--trace") out.trace = value;
        }
    }
    if (out.mode == Mode::validate && out.file.empty()) {
        error = "validate needs a FILE";
        return false;
    }
    if (out.mode == Mode::simulate) {
        // Accepted levels start at 1, so 0 can only mean that none was given.
        if (out.level == 0) {
            error = "simulate needs --level N";
            return false;
        }
        if (!have_seconds) {
            error = "simulate needs --seconds S";
            return false;
        }
        // Two empty names mean that neither option was given, which is allowed.
        if (!out.trace.empty() && (out.trace == out.input)) {
            error = "--trace and --input name the same file";
            return false;
        }
    }
    if (out.mode == Mode::play) {
        if (out.frames > 0 && out.screenshot.empty()) {
            error = "--frames goes with --screenshot FILE";
            return false;
        }
        // Filled in only after the check above, which takes a count above 0 as a sign that the
        // user gave --frames.
        if (!out.screenshot.empty() && out.frames == 0) out.frames = kDefaultScreenshotFrames;
    }
    return true;
}

}  // namespace skv
