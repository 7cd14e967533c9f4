#include "app/command_line.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace skv {

namespace {

bool to_int(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || s.size() > 20) return false;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool to_render_scale(const std::string& s, float& out) {
    if (s == "auto") {
        out = RenderScale::kAuto;
        return true;
    }
    if (s.empty() || s.size() > 16) return false;
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) ||
        v < RenderScale::kMin || v > RenderScale::kMax)
        return false;
    out = v;
    return true;
}

bool to_u64(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+') return false;
    uint64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool scene_name_ok(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// Digits at s[at, at + n) as a number within [lo, hi].
bool digits(const std::string& s, size_t at, size_t n, int lo, int hi, int& out) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool to_date(const std::string& s, LocalDate& out) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':')
        return false;
    LocalDate d;
    if (!digits(s, 0, 4, 1970, 9999, d.year) || !digits(s, 5, 2, 1, 12, d.month) ||
        !digits(s, 8, 2, 1, 31, d.day) || !digits(s, 11, 2, 0, 23, d.hour) ||
        !digits(s, 14, 2, 0, 59, d.minute) || !digits(s, 17, 2, 0, 59, d.second))
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > days) return false;
    out = d;
    return true;
}

}  // namespace

bool CommandLine::to_seconds(const std::string& s, double& out) {
    if (s.empty() || s.size() > 32) return false;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v <= 0 ||
        v > 86400)
        return false;
    out = v;
    return true;
}

std::string CommandLine::shown_arg(const std::string& s) {
    std::string out = "'";
    for (unsigned char c : s.substr(0, 80)) out += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
    if (s.size() > 80) out += "...";
    return out + "'";
}

std::string CommandLine::help() {
    return R"(Skarvello: a motorbike lane-racing game.

Usage:
  skarvello [options]             play: opens a window (without a display it says so
                                  and runs a headless demo race instead)
  skarvello validate FILE         checks a level file; prints "ok: FILE" or the problem
  skarvello simulate [--level N | --level-file FILE | --scene NAME] --seconds S
                     [--seed K] [--input FILE] [--trace FILE] [--events FILE]
                     [--audio-out FILE.wav] [--data-dir DIR] [--now DATE]
                     [--record FILE]
                     [--bot [--bot-skill S]] [--bike N]
                                  runs the game headless at fixed 1/60 s steps (from the
                                  splash screen, or the race or scene given) and prints
                                  one JSON object summing the run up
  skarvello simulate --replay FILE [--level-file FILE] [--trace FILE] [--events FILE]
                     [--audio-out FILE.wav]
                                  repeats a recorded run headless and says whether it
                                  ended as recorded
  skarvello balance [--levels R] [--bikes R] [--skills L] [--races N] [--jobs N]
                    [--shard K/N] [--seconds S] --out DIR
                                  runs races of every level, bike and skill headless on
                                  all cores and writes DIR/results.jsonl, summary.csv,
                                  report.html and sweep.json, with the summary as a table
  skarvello balance merge DIR... --out DIR
                                  combines the folders of the shards of one sweep into
                                  the files one unsharded run writes
  skarvello --help                shows this text

Options for playing:
  --level N          start at race N instead of the splash screen
  --level-file FILE  start at the race of a level file, checked as validate checks it;
                     it takes the place of the shipped level of its number
  --scene NAME       start at a scene by name: bef_menu, menu, garage, Level_N
                     (names match without regard to case)
  --now DATE         the local date and time the game sees, YYYY-MM-DDTHH:MM:SS
                     (default: the system clock)
  --data-dir DIR     keep the saved progress in DIR (default: $XDG_DATA_HOME/skarvello,
                     else ~/.local/share/skarvello)
  --fullscreen       open full screen
  --no-vsync         do not wait for the display's refresh
  --render-scale S   draw the 3D scene at S times the window size, 0.5 to 1, and stretch
                     it over the window (the text and buttons stay sharp); 'auto' starts
                     small, lowers the scale a step whenever the frame rate drops under 72
                     (before it reaches 60) and raises it again while the next step would
                     still run at 120 frames a second
                     (default: auto on a software rasteriser such as llvmpipe, else 1)
  --screenshot FILE  write a PNG of the window to FILE after N frames, then exit
  --frames N         the frames before the screenshot (default 60)
  --record FILE      records the run from its first frame: on leaving, writes FILE (a
                     replay: the level, seed, date, the saved values the run found and
                     every step's input) and prints the summary the run ended with
  --replay FILE      shows a recorded run in the window, its input taken from FILE
                     (Escape quits); the date and saved values are the recording's, and
                     nothing is saved
  --ads-fill F       the share of ad requests that find an ad, 0 to 1, over the ad
                     settings (ads.toml); 0 makes every request fail

Options for simulate:
  --level N          the race to run (none of --level, --level-file and --scene: the
                     whole game from the splash screen "bef_menu")
  --scene NAME       start at a scene by name, as for playing
  --now DATE         the local date and time, YYYY-MM-DDTHH:MM:SS (default
                     2026-01-01T12:00:00, so that runs repeat)
  --level-file FILE  runs the race of a level file, checked as validate checks it; the
                     summary's level is the file's number
  --seconds S        seconds to run in steps of 1/60 s (the world's real time; game time
                     follows the time scale), more than 0 and at most 86400 (required)
  --seed K           the world's random seed, 0 to 18446744073709551615 (default 1);
                     the same seed and input give the same output
  --input FILE       frame-stamped input, one event a line ('#' starts a comment):
                       FRAME touch_down X Y | FRAME touch_move X Y | FRAME touch_up
                       FRAME swipe left|right|up|down | FRAME back
                       FRAME press NAME (clicks the shown button of that object name)
                     the first step is frame 1; frames never decrease
  --trace FILE       writes one CSV row per frame, with a header row:
                       frame,game_time,real_time,time_scale,pos_x,pos_y,pos_z,speed,
                       current_point,lane_offset,player_state (0 alive, 1 death,
                       2 lap_complete, 3 out_of_fuel) ...
  --events FILE      writes one JSON object per line for every game event, in frame
                     order, each with "frame", "type" and its own fields (scene_load,
                     contacts, pickups, hits, deaths, laps, sounds, share, open_url,
                     notice, ad_request, ad_loaded, ad_shown, ad_closed, ad_reward,
                     ad_failed with their "kind", analytics with its "name", ...)
  --audio-out FILE   writes the race's mixed sound as a 48 kHz 16-bit stereo WAV file
  --data-dir DIR     use the saved progress in DIR (default: a store in memory)
  --record FILE      writes the run as a replay to FILE (see --replay)
  --replay FILE      repeats the run recorded in FILE: its level or scene, seed, date,
                     saved values (in a store in memory), step lengths and input; it
                     takes none of --level, --scene, --seed, --now, --seconds, --input,
                     --data-dir and --record (a --level-file must be the one recorded
                     with). A replay of another version of the game or a damaged one is
                     refused with the place and the problem; one that does not end as
                     recorded says where the summary differs and exits with 1
  --data-dir DIR     use the saved progress in DIR (default: a store in memory); its
                     ads.toml, when there is one, wins over the content's, and the
                     analytics events go to its analytics.jsonl
  --ads-fill F       the share of ad requests that find an ad, 0 to 1; 0 makes every
                     request fail
  --bot              a bot rides the race (with --level or --level-file): it changes
                     lanes, spends boost and slow motion, dismisses the tutorial pages,
                     takes a revive when it has a token and leaves by the end popup's
                     menu button; the run stops then, or 3 s after the race has an
                     outcome (--seconds defaults to 900)
  --bot-skill S      the bot's skill from 0 to 1 (default 0.7): its sight, reaction and
                     slips; the same seed and skill ride the same race
  --bike N           ride bike N, 1 to 5 (the saved "Player" and its full health, in the
                     store in memory; not with --data-dir)

The summary holds level, seed, scene, frames, game_seconds, real_seconds (the world's
clock), wall_seconds (the process's), current_point, waypoints, loops, player_state,
speed, lane_offset, time_scale, position, health, full_health, have_shield, score (the
saved "Score"), checkpoints, stars, traffic_hits, pickups (a count per pickup tag),
sounds_played (clips started per source: engine, action, game_play, pickup), music and
sound (the saved switches, 1 = off), quit (the game was quit), ads_shown (ads shown per
kind: banner_top, banner_bottom, rect, interstitial, rewarded), privacy_accepted (the
saved notice flag) and store_status: "memory"
without --data-dir (nothing is saved), else "ok" when every value
reached the saved file, "write_failing" when saving failed and "memory_only" when the file
could not be used.

Options for balance:
  --levels R         the levels, as N, A-B or a list such as 1,3-5 (default: all)
  --bikes R          the bikes 1 to 5, the same way (default 1-5)
  --skills L         rider skills from 0 to 1, at most three decimals, such as
                     0.2,0.5,0.8,1 (the default)
  --races N          races per level, bike and skill, 1 to 1000000 (default 200); each
                     race's seed follows from its level, bike, skill and number, so the
                     same arguments give the same files whatever --jobs is
  --jobs N           threads, each racing in a world of its own (default: every core
                     this process may use)
  --shard K/N        run only every N-th race from the K-th: part K of N equal parts;
                     'balance merge' puts the parts' folders together
  --seconds S        the longest a race may run, in seconds of steps (default 900); a
                     race without an outcome by then counts as "racing"
  --out DIR          the folder for the files (made if missing)
results.jsonl holds one line per race: level, bike, skill, race, seed, outcome, laps,
deaths, revives, fuel_outs, overtakes, cash (earned), checkpoints, stars, duration
(seconds until the outcome) and death_points (x, z and cause of each death).

Options take their value as "--level 2" or "--level=2". No file written (--trace,
--events, --audio-out, --screenshot, --record) may be a file read (--input, --level-file,
--replay), under any name.
Exit codes: 0 done, 1 failed (a bad level, input or replay file, a failed run, a replay
that did not end as recorded, output that cannot be written), 2 bad arguments.
)";
}

std::string CommandLine::content_dir() {
#ifdef SKV_CONTENT_DIR
    std::error_code ec;
    if (std::filesystem::is_directory(SKV_CONTENT_DIR, ec)) return SKV_CONTENT_DIR;
#endif
    return "content";
}

std::string CommandLine::output_overwrites_input() const {
    struct Named {
        const char* option;
        const std::string& path;
    };
    const Named outputs[] = {{"--trace", trace},
                             {"--events", events},
                             {"--audio-out", audio_out},
                             {"--screenshot", screenshot},
                             {"--record", record}};
    const Named inputs[] = {{"--input", input}, {"--level-file", level_file}, {"--replay", replay}};
    for (const Named& o : outputs) {
        if (o.path.empty()) continue;
        struct stat out_st {};
        bool out_exists = ::stat(o.path.c_str(), &out_st) == 0;
        for (const Named& i : inputs) {
            if (i.path.empty()) continue;
            struct stat in_st {};
            bool same = o.path == i.path;
            if (!same && out_exists && ::stat(i.path.c_str(), &in_st) == 0)
                same = in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino;
            if (same)
                return std::string(o.option) + " " + CommandLine::shown_arg(o.path) + " and " +
                       i.option + " " + CommandLine::shown_arg(i.path) +
                       " are the same file; writing one would destroy the other";
        }
    }
    return "";
}

bool CommandLine::parse(int argc, char** argv, CommandLine& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, out, error);
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    out = CommandLine{};
    size_t i = 0;
    if (!args.empty() && args[0] == "validate") {
        out.mode = Mode::validate;
        i = 1;
    } else if (!args.empty() && args[0] == "simulate") {
        out.mode = Mode::simulate;
        i = 1;
    } else if (!args.empty() && args[0] == "balance") {
        // Balance sweeps read their own arguments (BalanceCommand).
        out.mode = Mode::balance;
        out.balance_args.assign(args.begin() + 1, args.end());
        for (const std::string& a : out.balance_args)
            if (a == "--help" || a == "-h") out.mode = Mode::help;
        return true;
    }
    std::vector<std::string> seen;
    auto seen_option = [&seen](std::string_view o) {
        return std::find(seen.begin(), seen.end(), o) != seen.end();
    };
    bool have_seconds = false;
    for (; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "--help" || a == "-h") {
            out.mode = Mode::help;
            return true;
        }
        if (a.size() < 2 || a[0] != '-' || a[1] != '-') {
            if (out.mode == Mode::validate && out.file.empty() && !a.empty()) {
                out.file = a;
                continue;
            }
            error = out.mode == Mode::validate
                        ? "validate takes one FILE; unexpected " + CommandLine::shown_arg(a)
                        : "unexpected argument " + CommandLine::shown_arg(a);
            return false;
        }
        std::string name = a, value;
        bool inline_value = false;
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_value = true;
        }
        bool flag = name == "--fullscreen" || name == "--no-vsync";
        bool known = flag || name == "--level" || name == "--level-file" || name == "--data-dir" ||
                     name == "--screenshot" || name == "--frames" || name == "--render-scale" ||
                     name == "--seconds" || name == "--seed" || name == "--input" ||
                     name == "--trace" || name == "--events" || name == "--audio-out" ||
                     name == "--scene" || name == "--now" || name == "--record" ||
                     name == "--replay" || name == "--ads-fill";
        // The bot rider's options.
        const bool bot_option = name == "--bot" || name == "--bot-skill" || name == "--bike";
        known = known || bot_option;
        flag = flag || name == "--bot";
        if (!known) {
            error = "unknown option " + CommandLine::shown_arg(name);
            return false;
        }
        for (const std::string& s : seen)
            if (s == name) {
                error = "option " + name + " is given twice";
                return false;
            }
        seen.push_back(name);
        // Which options each command takes.
        bool play_only = name == "--fullscreen" || name == "--no-vsync" || name == "--screenshot" ||
                         name == "--frames" || name == "--render-scale";
        bool sim_only = name == "--seconds" || name == "--seed" || name == "--input" ||
                        name == "--trace" || name == "--events" || name == "--audio-out" ||
                        bot_option;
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
            if (name == "--bot") out.bot = true;
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        long long n = 0;
        if (name == "--bot-skill") {
            double v = 0;
            auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() ||
                !(v >= 0 && v <= 1)) {
                error = "--bot-skill: expected a skill from 0 to 1, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            out.bot_skill = float(v);
            continue;
        }
        if (name == "--bike") {
            if (!to_int(value, 1, 5, n)) {
                error = "--bike: expected a bike number from 1 to 5, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            out.bike = int(n);
            continue;
        }
        if (name == "--level") {
            if (!to_int(value, 1, 9, n)) {
                error = "--level: expected a level number from 1 to 9, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            out.level = int(n);
        } else if (name == "--frames") {
            if (!to_int(value, 1, 1000000, n)) {
                error = "--frames: expected a number of frames from 1 to 1000000, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            out.frames = int(n);
        } else if (name == "--render-scale") {
            if (!to_render_scale(value, out.render_scale)) {
                error = "--render-scale: expected a scale from 0.5 to 1 or 'auto', found " +
                        CommandLine::shown_arg(value);
                return false;
            }
        } else if (name == "--seconds") {
            if (!CommandLine::to_seconds(value, out.seconds)) {
                error = "--seconds: expected game seconds more than 0 and at most 86400, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            have_seconds = true;
        } else if (name == "--seed") {
            if (!to_u64(value, out.seed)) {
                error = "--seed: expected a whole number from 0 to 18446744073709551615, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
        } else if (name == "--scene") {
            if (!scene_name_ok(value)) {
                error =
                    "--scene: expected a scene name of letters, digits and _ (at most 64), "
                    "found " +
                    CommandLine::shown_arg(value);
                return false;
            }
            out.scene = value;
        } else if (name == "--now") {
            LocalDate d;
            if (!to_date(value, d)) {
                error = "--now: expected a local date and time YYYY-MM-DDTHH:MM:SS, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            out.now = d;
        } else if (name == "--ads-fill") {
            double f = -1;
            auto r = std::from_chars(value.data(), value.data() + value.size(), f);
            if (value.empty() || value.size() > 16 || r.ec != std::errc() ||
                r.ptr != value.data() + value.size() || !(f >= 0 && f <= 1)) {
                error = "--ads-fill: expected a share of filled ad requests from 0 to 1, found " +
                        CommandLine::shown_arg(value);
                return false;
            }
            out.ads_fill = float(f);
        } else {
            if (value.empty()) {
                error = "option " + name + " needs a non-empty value";
                return false;
            }
            if (name == "--level-file") out.level_file = value;
            if (name == "--data-dir") out.data_dir = value;
            if (name == "--screenshot") out.screenshot = value;
            if (name == "--input") out.input = value;
            if (name == "--trace") out.trace = value;
            if (name == "--events") out.events = value;
            if (name == "--audio-out") out.audio_out = value;
            if (name == "--record") out.record = value;
            if (name == "--replay") out.replay = value;
        }
    }
    if (out.mode == Mode::validate && out.file.empty()) {
        error = "validate needs a FILE";
        return false;
    }
    if (out.level > 0 && !out.level_file.empty()) {
        error = "--level and --level-file both name the race; give one of them";
        return false;
    }
    if (!out.scene.empty() && (out.level > 0 || !out.level_file.empty())) {
        error = "--scene and --level" + std::string(out.level > 0 ? "" : "-file") +
                " both name where to start; give one of them";
        return false;
    }
    // Replays.
    if (!out.replay.empty()) {
        const std::pair<const char*, bool> taken[] = {
            {"--level", out.level > 0},
            {"--scene", !out.scene.empty()},
            {"--seed", seen_option("--seed")},
            {"--now", out.now.has_value()},
            {"--seconds", have_seconds},
            {"--input", !out.input.empty()},
            {"--data-dir", !out.data_dir.empty()},
            {"--record", !out.record.empty()},
            {"--bot", out.bot},
            {"--bike", out.bike > 0},
        };
        for (const auto& [option, given] : taken)
            if (given) {
                error = std::string(option) + " does not go with --replay: the replay file says it";
                return false;
            }
        have_seconds = true;
    }
    if (out.mode == Mode::simulate) {
        // The bot rider's checks.
        if (out.bot && out.level == 0 && out.level_file.empty()) {
            error = "--bot rides a race; give it one with --level N or --level-file FILE";
            return false;
        }
        if (!out.bot && std::find(seen.begin(), seen.end(), "--bot-skill") != seen.end()) {
            error = "--bot-skill goes with --bot";
            return false;
        }
        if (out.bike > 0 && !out.data_dir.empty()) {
            error = "--bike sets the bike in the store in memory; it does not go with --data-dir";
            return false;
        }
        if (out.bot && !have_seconds) {
            out.seconds = kBotSeconds;
            have_seconds = true;
        }
        if (!have_seconds) {
            error = "simulate needs --seconds S";
            return false;
        }
    }
    error = out.output_overwrites_input();
    if (!error.empty()) return false;
    if (out.mode == Mode::play) {
        if (out.frames > 0 && out.screenshot.empty()) {
            error = "--frames goes with --screenshot FILE";
            return false;
        }
        if (!out.screenshot.empty() && out.frames == 0) out.frames = kDefaultScreenshotFrames;
    }
    return true;
}

}  // namespace skv
