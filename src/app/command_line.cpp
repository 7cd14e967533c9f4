/*
 * Turns the program's arguments into a CommandLine, or into a message saying why they make no
 * sense. The first word picks the command; then each option is looked up in the option table,
 * whose entry tells whether it takes a value and which commands accept it, and stores it in the
 * result. When all options are stored, a second stage checks how they go together and fills in
 * defaults that depend on others. Balance arguments skip both stages and are passed on as they
 * came. The help text draws its option lists from the same table.
 */
#include "app/command_line.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/option_table.hpp"
#include "common/number_chars.hpp"

namespace skv {

namespace {

// The command a game option is given to, as the option table names it.
unsigned mode_bit(CommandLine::Mode mode) {
    switch (mode) {
        case CommandLine::Mode::play:
            return CommandOption::kPlay;
        case CommandLine::Mode::simulate:
            return CommandOption::kSimulate;
        case CommandLine::Mode::validate:
            return CommandOption::kValidate;
        case CommandLine::Mode::balance:
            return CommandOption::kBalance;
        // Help has no options of its own. Parsing returns as soon as it turns to help, so no
        // option is looked up for it.
        case CommandLine::Mode::help:
            break;
    }
    return 0;
}

}  // namespace

// The output is written only on success, so a refused text leaves the caller's value as it was.
bool CommandLine::to_seconds(const std::string& s, double& out) {
    if (s.empty() || s.size() > 32) return false;
    double v = 0;
    auto r = skv::from_chars(s.data(), s.data() + s.size(), v);
    // The parse must reach the end of the text: "10s" stops at the s and is refused. Infinity and
    // NaN are refused as well, as is anything above 86400, the seconds of a day.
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

// The option lists between the fixed texts are built per command from the table, so an option
// added there shows up here by itself. The usage lines and the prose are plain text and have to be
// kept in step by hand.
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
)" + CommandOptions::help(CommandOption::kPlay) +
           R"(
Options for simulate:
)" + CommandOptions::help(CommandOption::kSimulate) +
           R"(
The summary holds level, seed, scene, frames, game_seconds, real_seconds (the world's
clock), wall_seconds (the run's), process_seconds (from the process's start, reading the
content included), current_point, waypoints, loops, player_state,
speed, lane_offset, time_scale, position, health, full_health, have_shield, score (the
saved "Score"), checkpoints, stars, traffic_hits, pickups (a count per pickup tag),
sounds_played (clips started per source: engine, action, game_play, pickup), music and
sound (the saved switches, 1 = off), quit (the game was quit), ads_shown (ads shown per
kind: banner_top, banner_bottom, rect, interstitial, rewarded), privacy_accepted (the
saved notice flag) and store_status: "memory"
without --data-dir (nothing is saved), else "ok" when every value
reached the saved file, "write_failing" when saving failed and "memory_only" when the file
could not be used.

Options for balance and balance merge:
)" + CommandOptions::help(CommandOption::kBalance | CommandOption::kMerge) +
           R"(results.jsonl holds one line per race: level, bike, skill, race, seed, outcome, laps,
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
    // The folder set at build time is used while it exists; otherwise "content" is taken relative
    // to the working directory. The error code form returns false on a file system error instead
    // of throwing.
    if (std::filesystem::is_directory(SKV_CONTENT_DIR, ec)) return SKV_CONTENT_DIR;
#endif
    return "content";
}

// Compares each output given with each input given and reports the first pair that is one file. It
// has to run before any output is opened, since opening one for writing would already empty the
// input.
std::string CommandLine::output_overwrites_input() const {
    struct Named {
        const char* option;
        // A reference to the member, not a copy; the tables live no longer than this call.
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
            // Equal text is enough, even when the file does not exist yet. Different text can only
            // mean one file when both exist, so the inode check needs both stat calls to succeed.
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
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, out, error);
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse stays. After a failure the result
    // may be partly filled and should not be used.
    out = CommandLine{};
    size_t i = 0;
    if (!args.empty() && args[0] == "validate") {
        // The command word counts only in first place, and the loop then starts behind it. Without
        // a command word the mode stays play.
        out.mode = Mode::validate;
        i = 1;
    } else if (!args.empty() && args[0] == "simulate") {
        out.mode = Mode::simulate;
        i = 1;
    } else if (!args.empty() && args[0] == "balance") {
        // Balance sweeps read their own arguments (BalanceCommand).
        out.mode = Mode::balance;
        out.balance_args.assign(args.begin() + 1, args.end());
        // Help is looked for here because the option loop below is not reached for balance. It is
        // found at any place among the arguments.
        for (const std::string& a : out.balance_args)
            if (a == "--help" || a == "-h") out.mode = Mode::help;
        return true;
    }
    std::vector<std::string> seen;
    auto seen_option = [&seen](std::string_view o) {
        return std::find(seen.begin(), seen.end(), o) != seen.end();
    };
    for (; i < args.size(); ++i) {
        std::string a = args[i];
        // Ends the parse at once, so mistakes further on are not reported; one further ahead has
        // already been.
        if (a == "--help" || a == "-h") {
            out.mode = Mode::help;
            return true;
        }
        // Whatever does not start with two dashes is a plain word, "-x" included. Only validate
        // accepts one, and only the first.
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
        // Splits at the first '=', so "--input=a=b" names the file "a=b". For "--input=" the value
        // is empty but still counts as given, so the next argument is not taken for it.
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_value = true;
        }
        // This lookup names no command, the one below does. That way a misspelt option and one
        // that belongs to another command get different messages.
        if (!CommandOptions::find(name, false)) {
            error = "unknown option " + CommandLine::shown_arg(name);
            return false;
        }
        // Names are compared without their values, so "--level 2 --level=3" is caught as given
        // twice.
        for (const std::string& s : seen)
            if (s == name) {
                error = "option " + name + " is given twice";
                return false;
            }
        seen.push_back(name);
        // Which options each command takes.
        const CommandOption* option = CommandOptions::find(name, false, mode_bit(out.mode));
        if (!option) {
            const char* cmd = out.mode == Mode::validate   ? "validate"
                              : out.mode == Mode::simulate ? "simulate"
                                                           : "play";
            error = "option " + name + " does not apply to " + std::string(cmd) +
                    (out.mode == Mode::play ? " (it belongs to simulate)" : "");
            return false;
        }
        if (!option->value) {
            if (inline_value) {
                error = "option " + name + " takes no value";
                return false;
            }
            option->run(name, value, out, error);
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next argument is the value whatever it looks like: in "--input --help" the file
            // is called "--help" and no help is shown.
            value = args[++i];
        }
        // The table's own function checks the value, stores it in the result and writes the
        // message when it refuses.
        if (!option->run(name, value, out, error)) return false;
    }
    // From here on this means that the length of the run is known: a replay and the bot's default
    // also set it, and the check for a missing --seconds comes after both.
    bool have_seconds = seen_option("--seconds");
    if (out.mode == Mode::validate && out.file.empty()) {
        error = "validate needs a FILE";
        return false;
    }
    // Level 0 stands for "not given", so this is true only when both were named.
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
        // The options a replay file already answers. --seed and --seconds are looked up among the
        // options seen; the seed's default of 1 could not be told from a given "--seed 1".
        // --level-file is not among them and may go with a replay.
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
        // The skill has a default of 0.7, so only the list of seen options tells whether it was
        // given.
        if (!out.bot && seen_option("--bot-skill")) {
            error = "--bot-skill goes with --bot";
            return false;
        }
        if (out.bike > 0 && !out.data_dir.empty()) {
            error = "--bike sets the bike in the store in memory; it does not go with --data-dir";
            return false;
        }
        // The default has to be set before the check below, which would otherwise refuse a bot run
        // without --seconds.
        if (out.bot && !have_seconds) {
            out.seconds = kBotSeconds;
            have_seconds = true;
        }
        if (!have_seconds) {
            error = "simulate needs --seconds S";
            return false;
        }
    }
    // Also leaves the error empty for a parse that succeeds.
    error = out.output_overwrites_input();
    if (!error.empty()) return false;
    if (out.mode == Mode::play) {
        // The check comes before the default is filled in, while 0 still means that --frames was
        // not given. "--screenshot a.png" alone then gets 60 frames.
        if (out.frames > 0 && out.screenshot.empty()) {
            error = "--frames goes with --screenshot FILE";
            return false;
        }
        if (!out.screenshot.empty() && out.frames == 0) out.frames = kDefaultScreenshotFrames;
    }
    return true;
}

}  // namespace skv
