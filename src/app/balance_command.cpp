/*
 * Parses the `balance` command line and either races one shard of a sweep or merges the folders of
 * finished shards into one result. `run` parses the arguments, loads the levels and passes both to
 * `sweep` or `merge`, which end in the same `write_outputs`, so both kinds of folder hold the same
 * set of files. The link between the two is the one-line sweep file: `sweep_json` writes it, and
 * `parse_sweep` reads it back strictly so that `merge` can prove the folders belong together. A
 * race is identified by its index in the plan, and index modulo shard count decides which shard
 * owns it. Bad usage returns 2, a failure while working returns 1, and success returns 0.
 */
#include "app/balance_command.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/command_line.hpp"
#include "app/option_table.hpp"
#include "bot/balance_report.hpp"
#include "bot/balance_summary.hpp"
#include "formats/level_settings.hpp"
#include "platform/atomic_file.hpp"
#include "scenes/scene_catalog.hpp"

namespace skv {

namespace fs = std::filesystem;

namespace {

// Six significant digits, so 12.3456789 is written as 12.3457. `merge` compares only values that
// were read back from this text, which is why an exact comparison of doubles works there.
std::string seconds_text(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", s);
    return b;
}

// A shard's file: a regular one, read in chunks. What it holds goes to `line` one line at a
// time (without its newline), none longer than `max_line` bytes; false with the problem
// named by file (and line).
bool read_lines(const fs::path& p, size_t max_line, const std::string& expected,
                const std::function<bool(std::string_view, long)>& line, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        error = p.string() + ": cannot read it: " + std::strerror(ENOENT);
        return false;
    }
    // Checked before opening, because fopen on a named pipe could block and reading a device might
    // never end.
    if (!fs::is_regular_file(st)) {
        error = p.string() + ": expected " + expected + ", found " +
                (fs::is_directory(st) ? "a folder" : "a file that is not a regular one");
        return false;
    }
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) {
        error = p.string() + ": cannot read it: " + std::strerror(errno);
        return false;
    }
    // Holds the start of a line whose newline has not been read yet. It is carried from one chunk
    // to the next, so a line may straddle the 64 KiB buffer boundary.
    std::string part;
    std::vector<char> buf(1 << 16);
    long number = 1;
    bool ok = true;
    for (size_t n; ok && (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;) {
        std::string_view chunk(buf.data(), n);
        for (size_t end; ok && (end = chunk.find('\n')) != std::string_view::npos;) {
            // Breaking out leaves the overlong line in `chunk`, which is then longer than `end`,
            // so the length check after this loop is sure to fire and report it. Calling `line`
            // here would break the promise about `max_line`.
            if (part.size() + end > max_line) break;
            part.append(chunk.substr(0, end));
            ok = line(part, number++);
            part.clear();
            chunk.remove_prefix(end + 1);
        }
        // Also catches a line whose newline has not turned up yet, so `part` never grows past
        // `max_line` even when a huge file has no newline at all.
        if (ok && part.size() + chunk.size() > max_line) {
            error = p.string() + ":" + std::to_string(number) + ": the line is longer than " +
                    std::to_string(max_line) + " bytes; expected " + expected;
            std::fclose(f);
            return false;
        }
        if (ok) part.append(chunk);
    }
    // The error flag has to be read before fclose, since `f` may not be used afterwards. fread
    // returns 0 both at the end of the file and on an error, and only this tells them apart.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    // The callback refused a line. `error` is whatever the callback left there, possibly empty, so
    // a caller whose callback sets no text must supply its own.
    if (!ok) return false;
    if (bad) {
        error = p.string() + ": cannot read it: " + std::strerror(EIO);
        return false;
    }
    // A last line without a newline still counts. A file that ends in a newline gives no extra
    // empty line, and an empty file succeeds without `line` ever being called.
    return part.empty() || line(part, number);
}

// Writes a file whole or not at all: a temporary beside it, renamed over it at the end.
bool write_file(const fs::path& p, const std::string& text, std::string& error) {
    std::string why;
    if (AtomicFile::write(p.string(), text, why)) return true;
    error = p.string() + ": cannot write it: " + why + "; the file there is left as it was";
    return false;
}

// Copies the number, name, closed flag and the x and z of the waypoints out of each level, which
// is all the report gets to know of a track.
std::vector<BalanceReport::Track> tracks_of(const LevelList& levels) {
    std::vector<BalanceReport::Track> out;
    for (const auto& l : levels) {
        BalanceReport::Track t;
        t.level = l->number;
        t.name = l->name;
        t.closed = l->closed;
        for (const TrackWaypoint& w : l->waypoints) {
            t.x.push_back(w.position.x);
            t.z.push_back(w.position.z);
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Shared end of `sweep` and `merge`. `results` are written in the order given, one JSON object a
// line, so the caller settles the order beforehand.
int write_outputs(const std::string& dir, const BalancePlan& plan, double seconds,
                  const std::vector<BalanceResult>& results, const LevelList& levels,
                  std::FILE* out, std::FILE* err) {
    std::string lines;
    for (const BalanceResult& r : results) lines += r.to_json() + "\n";
    BalanceSummary summary(results);
    std::string report = BalanceReport::html(results, summary, tracks_of(levels));
    std::string error;
    fs::path d(dir);
    // The `||` chain stops at the first failure, leaving `error` about that file. Each file is
    // replaced whole, but the four are not replaced as a set: a failure on the third leaves the
    // first two new. The sweep file goes last, so in a fresh folder its presence means the other
    // three were written.
    if (!write_file(d / BalanceCommand::kResults, lines, error) ||
        !write_file(d / BalanceCommand::kSummary, summary.csv(), error) ||
        !write_file(d / BalanceCommand::kReport, report, error) ||
        !write_file(d / BalanceCommand::kSweep, BalanceCommand::sweep_json(plan, seconds), error)) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    std::fputs(summary.table().c_str(), out);
    return 0;
}

// A folder that already exists is fine. The second test reuses `ec`, so the message falls back to
// "not a folder" only when the system reported no error.
bool make_dir(const std::string& dir, std::FILE* err) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        std::fprintf(err, "skarvello: %s: cannot make the output folder: %s\n", dir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}

// A bar on the terminal: "[#####-----]  512/1000 races  12.3 s".
class ProgressBar {
  public:
    // When the stream is not a terminal `to_` becomes null and `show` does nothing, so a log file
    // gets no carriage returns.
    ProgressBar(std::FILE* to, size_t total)
        : to_(isatty(fileno(to)) ? to : nullptr),
          total_(total),
          start_(std::chrono::steady_clock::now()) {}
    void show(size_t done) {
        if (!to_ || total_ == 0) return;
        const int width = 30;
        // Rounds down: 512 of 1000 gives 15.36, hence 15 filled cells and 15 dashes. `done` must
        // not exceed `total_`, or `width - filled` would turn negative and become a huge size_t
        // below.
        int filled = int(double(done) / double(total_) * width);
        std::string bar(size_t(filled), '#');
        bar.append(size_t(width - filled), '-');
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The leading carriage return redraws the bar over the previous one. The newline is added
        // only when the last race is done, so later output starts on its own line.
        std::fprintf(to_, "\rbalance [%s] %zu/%zu races  %.1f s", bar.c_str(), done, total_, s);
        if (done >= total_) std::fputc('\n', to_);
        std::fflush(to_);
    }

  private:
    std::FILE* to_;
    size_t total_;
    std::chrono::steady_clock::time_point start_;
};

// Returns 0 when every level of the plan exists, otherwise the exit code 2 after naming the first
// one that does not. Callers pass a nonzero value straight on.
int missing_levels(const BalancePlan& plan, const LevelList& levels, std::FILE* err) {
    for (int l : plan.levels)
        if (!SceneCatalog::find_level(levels, l)) {
            std::fprintf(err,
                         "skarvello: balance --levels: there is no level %d; the levels are "
                         "%s\nTry 'skarvello --help' for more.\n",
                         l, SceneCatalog::level_numbers(levels).c_str());
            return 2;
        }
    return 0;
}

}  // namespace

// Fills `out` from scratch. `merge` is recognised only as the very first argument; after it,
// arguments that don't start with "--" are shard folders, while in a plain sweep they are errors.
bool BalanceCommand::parse(const std::vector<std::string>& args, Args& out, std::string& error) {
    out = Args{};
    out.plan.bikes = {1, 2, 3, 4, 5};
    out.plan.skills = {200, 500, 800, 1000};
    size_t i = 0;
    if (!args.empty() && args[0] == "merge") {
        out.merge = true;
        i = 1;
    }
    std::vector<std::string> seen;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a[0] != '-' || a[1] != '-') {
            if (out.merge && !a.empty()) {
                out.shard_dirs.push_back(a);
                continue;
            }
            error = out.merge
                        ? "balance merge: expected a folder, found " + CommandLine::shown_arg(a)
                        : "balance: unexpected argument " + CommandLine::shown_arg(a);
            return false;
        }
        std::string name = a, value;
        bool inline_value = false;
        // Accepts both `--name=value` and `--name value`. The split is at the first '=', so a
        // value may itself contain one.
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_value = true;
        }
        const CommandOption* option = CommandOptions::find(name, true);
        if (!option) {
            error = "balance: unknown option " + CommandLine::shown_arg(name);
            return false;
        }
        // The sweep's own settings come from the shards' sweep files during a merge, so an option
        // without the merge bit is refused instead of being silently ignored.
        if (out.merge && !(option->modes & CommandOption::kMerge)) {
            error = "balance merge: option " + name +
                    " does not apply (merge takes the arguments of the shards)";
            return false;
        }
        // Compares the name without its value, so `--out=a --out b` is caught as a repeat as well.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            error = "balance: option " + name + " is given twice";
            return false;
        }
        seen.push_back(name);
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                error = "balance: option " + name + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with "--", and the increment keeps the loop from reading it again as an option.
            value = args[++i];
        }
        if (!option->balance(value, out, error)) {
            error = "balance " + name + ": " + error;
            return false;
        }
    }
    const bool have_races = std::find(seen.begin(), seen.end(), "--races") != seen.end();
    // Settled only after the loop, when it is known whether `--races` came up. A merge needs no
    // default because its race count is read from the shards.
    if (!out.merge && !have_races) out.plan.races = kDefaultRaces;
    if (out.out.empty()) {
        error = out.merge ? "balance merge needs --out DIR" : "balance needs --out DIR";
        return false;
    }
    if (out.merge && out.shard_dirs.empty()) {
        error = "balance merge needs the folders of the shards: balance merge DIR... --out DIR";
        return false;
    }
    return true;
}

// Field order, quoting and the absence of spaces are a contract with `parse_sweep`, which matches
// them byte for byte. Change both together.
std::string BalanceCommand::sweep_json(const BalancePlan& plan, double seconds) {
    return "{\"levels\":\"" + BalancePlan::range_text(plan.levels) + "\",\"bikes\":\"" +
           BalancePlan::range_text(plan.bikes) + "\",\"skills\":\"" +
           BalancePlan::skills_text(plan.skills) + "\",\"races\":" + std::to_string(plan.races) +
           ",\"seconds\":" + seconds_text(seconds) + ",\"shard\":\"" + std::to_string(plan.shard) +
           "/" + std::to_string(plan.shards) + "\"}\n";
}

// Walks the text with one cursor, `at`, and accepts the fields only in the order of `kKeys`. The
// plan is built in `p` and moved to `out` at the very end, so `out` is untouched on failure;
// `seconds` is passed directly to its parser, so it should not be relied on after a false return.
bool BalanceCommand::parse_sweep(const std::string& text, BalancePlan& out, double& seconds,
                                 std::string& error) {
    // Our own one-line object, its fields in the order written.
    static constexpr const char* kKeys[] = {"levels", "bikes",   "skills",
                                            "races",  "seconds", "shard"};
    std::string_view s(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    BalancePlan p;
    size_t at = 0;
    for (size_t k = 0; k < std::size(kKeys); ++k) {
        // The separator is part of what is matched: "{" before the first key and "," before the
        // others. For `{"levels":"3",` the head is 10 bytes, so `at` lands on the opening quote at
        // offset 10, the closing quote is found at 12, the value is `3` and `at` moves on to 13.
        std::string head = std::string(k == 0 ? "{" : ",") + "\"" + kKeys[k] + "\":";
        if (s.substr(at, head.size()) != head) {
            error = "expected the field \"" + std::string(kKeys[k]) + "\" at byte " +
                    std::to_string(at + 1) + " (a file written by skarvello balance)";
            return false;
        }
        at += head.size();
        // Fields 3 and 4, races and seconds, are bare numbers that end at a comma or brace; the
        // rest are quoted strings. These indexes and the cases of the switch depend on the order
        // of `kKeys`.
        bool quoted = k != 3 && k != 4;
        size_t end = quoted ? s.find('"', at + 1) : s.find_first_of(",}", at);
        if (end == std::string_view::npos || (quoted && s.substr(at, 1) != "\"")) {
            error = "field \"" + std::string(kKeys[k]) + "\": expected a value";
            return false;
        }
        std::string value(quoted ? s.substr(at + 1, end - at - 1) : s.substr(at, end - at));
        at = quoted ? end + 1 : end;
        bool ok = true;
        std::string why;
        long long n = 0;
        switch (k) {
            case 0:
                ok = BalancePlan::parse_range(value, 1, 9, "level numbers", p.levels, why);
                break;
            case 1:
                ok = BalancePlan::parse_range(value, 1, 5, "bike numbers", p.bikes, why);
                break;
            case 2:
                ok = BalancePlan::parse_skills(value, p.skills, why);
                break;
            case 3:
                ok = CommandOptions::to_int(value, 1, BalancePlan::kMaxRaces, n, 12);
                p.races = int(n);
                // Set whether or not the number was good, as `why` is read only when `ok` is
                // false. The same holds for seconds below.
                why = "expected races from 1 to " + std::to_string(BalancePlan::kMaxRaces);
                break;
            case 4:
                ok = CommandLine::to_seconds(value, seconds);
                why = "expected seconds more than 0 and at most 86400";
                break;
            default:
                ok = BalancePlan::parse_shard(value, p.shard, p.shards, why);
        }
        if (!ok) {
            error = "field \"" + std::string(kKeys[k]) + "\": " + why;
            return false;
        }
    }
    // Must match the whole remainder, so anything after the closing brace is refused; trailing
    // line ends were already cut off at the top.
    if (s.substr(at) != "}") {
        error = "expected '}' after the field \"shard\"";
        return false;
    }
    out = std::move(p);
    return true;
}

// Runs the checks from cheap to costly: levels, race count, output folder, a trial write, and only
// then the races. The result files are written only after all races have come back.
int BalanceCommand::sweep(const Args& args, const LevelList& levels, const RaceRunner& runner,
                          std::FILE* out, std::FILE* err) {
    if (int code = missing_levels(args.plan, levels, err)) return code;
    // Size of this shard without building its job list, so an oversized sweep is refused before
    // `shard_jobs` is called. It is (jobs - (K - 1)) / N rounded up: 10 jobs in 3 shards give 12/3
    // = 4, 11/3 = 3 and 10/3 = 3, together 10. Adding before subtracting keeps the unsigned
    // arithmetic from wrapping as long as K is at most N.
    const size_t count =
        (args.plan.job_count() + size_t(args.plan.shards) - 1 - size_t(args.plan.shard - 1)) /
        size_t(args.plan.shards);
    if (count > kMaxRacesPerRun) {
        std::fprintf(err,
                     "skarvello: balance: %zu races in one run; at most %zu (split the sweep "
                     "with --shard K/N)\n",
                     count, kMaxRacesPerRun);
        return 2;
    }
    if (!make_dir(args.out, err)) return 1;
    // A folder that takes no files is found before the races, not after them.
    std::string error;
    const fs::path probe = fs::path(args.out) / ".balance-probe";
    if (!write_file(probe, "", error)) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    // The probe has served its purpose once the write succeeded; removed here so that it does not
    // stay among the results.
    std::remove(probe.c_str());
    std::vector<BalanceJob> jobs = args.plan.shard_jobs();
    int threads = args.jobs > 0 ? args.jobs : BalanceRunner::available_cores();
    // Drawn on `err`, which leaves `out` with nothing but the summary table.
    ProgressBar bar(err, jobs.size());
    std::vector<BalanceResult> results;
    try {
        results = BalanceRunner::run(jobs, runner, threads, [&bar](size_t d) { bar.show(d); });
    } catch (const std::exception& e) {
        // Starts with a newline because an unfinished progress bar leaves the cursor in the middle
        // of its line.
        std::fprintf(err, "\nskarvello: balance: %s\n", e.what());
        return 1;
    }
    return write_outputs(args.out, args.plan, args.seconds, results, levels, out, err);
}

// Works in two passes. The first reads each folder's sweep file and proves that the folders are
// exactly the shards of one sweep; the second reads the results and proves that each race is there
// once. The output folder is created only after both, so a refused merge writes nothing.
int BalanceCommand::merge(const Args& args, const LevelList& levels, std::FILE* out,
                          std::FILE* err) {
    auto fail = [err](const std::string& message) {
        std::fprintf(err, "skarvello: balance merge: %s\n", message.c_str());
        return 1;
    };
    std::error_code ec;
    BalancePlan plan;
    double seconds = 0;
    std::vector<int> shard_of;  // shard K of each folder
    for (size_t d = 0; d < args.shard_dirs.size(); ++d) {
        const fs::path dir(args.shard_dirs[d]);
        // Compares the folders themselves and not their spelling, so `a` and `./a` count as the
        // same. Writing into a shard would replace its results with the merged ones. An output
        // folder that does not exist yet cannot be a shard, hence the exists test first.
        if (fs::exists(args.out, ec) && fs::equivalent(dir, args.out, ec))
            return fail("--out " + args.out + " is one of the shards; merge into a new folder");
        std::string text, error;
        const fs::path file = dir / kSweep;
        bool read = read_lines(
            file, kMaxSweepBytes, "the one line of a sweep.json written by skarvello balance",
            [&text](std::string_view l, long number) {
                text += std::string(l) + "\n";
                // Refuses a second line without setting an error, which is why an empty `error`
                // after a failed read is turned into the "expected one line" message below.
                return number == 1;
            },
            error);
        if (!read && error.empty())
            error = file.string() + ": expected one line (a file written by skarvello balance)";
        if (!read) return fail(error);
        BalancePlan p;
        double s = 0;
        if (!parse_sweep(text, p, s, error)) return fail(file.string() + ": " + error);
        // The first folder sets the reference and the others must agree with it in everything
        // except the shard number.
        if (d == 0) {
            plan = p;
            seconds = s;
        } else if (p.levels != plan.levels || p.bikes != plan.bikes || p.skills != plan.skills ||
                   p.races != plan.races || s != seconds || p.shards != plan.shards) {
            return fail(file.string() + ": expected a shard of the same sweep as " +
                        (fs::path(args.shard_dirs[0]) / kSweep).string() + " (" +
                        sweep_json(plan, seconds).substr(0, sweep_json(plan, seconds).size() - 1) +
                        "), found " + text.substr(0, text.find('\n')));
        }
        for (size_t e = 0; e < shard_of.size(); ++e)
            if (shard_of[e] == p.shard)
                return fail(args.shard_dirs[d] + " and " + args.shard_dirs[e] + " are both shard " +
                            std::to_string(p.shard) + "/" + std::to_string(p.shards));
        // Grows in step with `shard_dirs`, so `shard_of[d]` is the shard number of folder `d`. The
        // second pass relies on that.
        shard_of.push_back(p.shard);
    }
    // Repeats were refused above, so the right number of folders means that no shard is missing,
    // given numbers from 1 to N. With shards 1 and 3 of 3 the message lists 2. The list stops
    // growing at about 200 characters, so a large shard count cannot flood the terminal.
    if (int(shard_of.size()) != plan.shards) {
        std::string missing;
        for (int k = 1; k <= plan.shards && missing.size() < 200; ++k)
            if (std::find(shard_of.begin(), shard_of.end(), k) == shard_of.end())
                missing += (missing.empty() ? "" : ", ") + std::to_string(k);
        return fail("the sweep has " + std::to_string(plan.shards) + " shards; missing " + missing);
    }
    if (int code = missing_levels(plan, levels, err)) return code;

    // The results as they come, put in sweep order afterwards: memory follows the files
    // read, not the size a sweep.json claims.
    struct Read {
        size_t index;
        std::string place;
        BalanceResult result;
    };
    std::vector<Read> read;
    for (size_t d = 0; d < args.shard_dirs.size(); ++d) {
        const fs::path file = fs::path(args.shard_dirs[d]) / kResults;
        std::string error;
        // Checks one line of results and keeps it with its index and its place in the file.
        // `error` doubles as the verdict: it is empty when a file starts, and any text in it after
        // the checks refuses the line.
        auto one = [&](std::string_view l, long line) {
            std::string place = file.string() + ":" + std::to_string(line) + ": ";
            BalanceResult r;
            if (!BalanceResult::parse(l, r, error)) {
                error = place + error;
                return false;
            }
            size_t index = 0;
            // Comes first because it yields the `index` that the shard check needs. Shards are
            // dealt out in turn: with 3 shards, index 7 has remainder 1 and so belongs to shard 2.
            // The seed is then compared with the one the plan derives for that race, so a result
            // raced with another seed is not mixed in.
            if (!plan.index_of(r.level, r.bike, r.skill, r.race, index))
                error = place + "expected a race of the sweep (levels " +
                        BalancePlan::range_text(plan.levels) + ", bikes " +
                        BalancePlan::range_text(plan.bikes) + ", skills " +
                        BalancePlan::skills_text(plan.skills) + ", races 0 to " +
                        std::to_string(plan.races - 1) + ")";
            else if (index % size_t(plan.shards) != size_t(shard_of[d] - 1))
                error = place + "expected a race of shard " + std::to_string(shard_of[d]) + "/" +
                        std::to_string(plan.shards) + "; this race belongs to shard " +
                        std::to_string(index % size_t(plan.shards) + 1);
            else if (r.seed != BalancePlan::seed_of(r.level, r.bike, r.skill, r.race))
                error = place + "field \"seed\": expected " +
                        std::to_string(BalancePlan::seed_of(r.level, r.bike, r.skill, r.race)) +
                        " for this race";
            if (!error.empty()) return false;
            read.push_back({index, std::move(place), std::move(r)});
            return true;
        };
        if (!read_lines(file, kMaxResultLine,
                        "one race's result a line, as skarvello balance "
                        "writes them",
                        one, error))
            return fail(error);
    }
    // Brings the races of all shards into sweep order and puts repeats next to each other. Being
    // stable, it keeps repeats in the order they were read, so the message below names the later
    // one and gives the earlier as "also"; the last two characters cut from that place are its ":
    // ".
    std::stable_sort(read.begin(), read.end(),
                     [](const Read& a, const Read& b) { return a.index < b.index; });
    for (size_t i = 1; i < read.size(); ++i)
        if (read[i].index == read[i - 1].index)
            return fail(read[i].place + "this race is given twice (also " +
                        read[i - 1].place.substr(0, read[i - 1].place.size() - 2) + ")");
    const size_t total = plan.job_count();
    if (read.size() != total) {
        // The indexes are sorted and free of repeats, so the first position that differs from its
        // index is the smallest missing race: with 0, 1, 3 it is 2. If the gap is at the end, the
        // loop stops at `read.size()`, which is then the missing index.
        size_t first = 0;
        while (first < read.size() && read[first].index == first) ++first;
        BalanceJob j = plan.job(first);
        return fail(std::to_string(total - read.size()) + " of " + std::to_string(total) +
                    " races are missing, the first of them race " + std::to_string(j.race) +
                    " of level " + std::to_string(j.level) + ", bike " + std::to_string(j.bike) +
                    ", skill " + BalancePlan::skill_text(j.skill) + " (shard " +
                    std::to_string(first % size_t(plan.shards) + 1) + ")");
    }
    std::vector<BalanceResult> results;
    results.reserve(read.size());
    for (Read& r : read) results.push_back(std::move(r.result));
    if (!make_dir(args.out, err)) return 1;
    // The merged folder covers the whole sweep, so it is recorded as shard 1/1. This has to come
    // after the checks above, which still need the real shard count.
    plan.shard = plan.shards = 1;
    return write_outputs(args.out, plan, seconds, results, levels, out, err);
}

// The levels are loaded for both commands: a sweep races on them, and a merge needs them to check
// the plan and draw the tracks in the report.
int BalanceCommand::run(const std::vector<std::string>& argv, std::FILE* out, std::FILE* err) {
    Args args;
    std::string error;
    if (!parse(argv, args, error)) {
        std::fprintf(err, "skarvello: %s\nTry 'skarvello --help' for more.\n", error.c_str());
        return 2;
    }
    LevelList levels;
    if (!SceneCatalog::load_levels(CommandLine::content_dir(), levels, error)) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    // Without an explicit choice a sweep covers every level that was loaded. `parse` cannot fill
    // this in because it runs before the levels are known.
    if (!args.merge && !args.levels_given) {
        args.plan.levels.clear();
        for (const auto& l : levels) args.plan.levels.push_back(l->number);
    }
    int code = args.merge
                   ? merge(args, levels, out, err)
                   : sweep(args, levels, BalanceRunner::standard(levels, args.seconds), out, err);
    // The table goes through a buffered stream, so a full disk or closed pipe may show up only on
    // this flush. Such a failure returns 1 in place of `code`, even if the result files were
    // written.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "skarvello: cannot write the table: %s\n", std::strerror(errno));
        return 1;
    }
    return code;
}

}  // namespace skv
