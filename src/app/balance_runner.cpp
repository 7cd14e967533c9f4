/*
 * Plays a list of balance jobs and hands back one result for each. A pool of threads claims the
 * jobs by index, runs each race in a world and an in-memory store of its own, and puts the result
 * in the slot of its job. The standard runner hooks into the simulation on both sides of a step:
 * before it the bot feeds input, after it the step's event lines are counted into the result and
 * cleared. The remaining figures come from the simulation's summary once the race is over. A race
 * that cannot run throws; the pool keeps the first failure, stops claiming jobs and rethrows it to
 * the caller.
 */
#include "app/balance_runner.hpp"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/run_context.hpp"
#include "bot/bot_rider.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/game_host.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"

namespace skv {

namespace {

// The text value of "key":"..." in an event line, or empty.
std::string_view text_field(std::string_view line, std::string_view key) {
    // The quotes are part of the pattern, so the key "x" does not match inside a longer key such
    // as "max". The value is cut at the next quote and is not unescaped.
    std::string pattern = "\"" + std::string(key) + "\":\"";
    size_t at = line.find(pattern);
    if (at == std::string_view::npos) return {};
    at += pattern.size();
    size_t end = line.find('"', at);
    return end == std::string_view::npos ? std::string_view{} : line.substr(at, end - at);
}

// The number of "key":N in an event line, or 0.
double number_field(std::string_view line, std::string_view key) {
    std::string pattern = "\"" + std::string(key) + "\":";
    size_t at = line.find(pattern);
    if (at == std::string_view::npos) return 0;
    // strtod needs a terminated string, which a view into the line is not; hence the short copy.
    // Parsing stops by itself at the comma or brace behind the number.
    std::string value(line.substr(at + pattern.size(), 24));
    double v = std::strtod(value.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// v to `per_unit` steps, as the nearest double of the decimal the results file prints, so
// that a result read back from the file is the same as the one written.
double rounded(double v, double per_unit) {
    // With 100 steps per unit, 12.3456 becomes 1234.56, rounds to 1235 and comes out as 12.35.
    return std::round(v * per_unit) / per_unit;
}

}  // namespace

std::function<void(World&)> BalanceRunner::make_rider(const BalanceJob& job) {
    // The job's skill is in thousandths.
    auto bot = std::make_shared<BotRider>(float(job.skill) / 1000, job.seed);
    // The function owns the bot through a shared pointer, so copies of it, such as the one in the
    // simulation's options, go on driving the same bot with the same state.
    return [bot](World& w) { bot->drive(w); };
}

// Adds to the counts already in the result, so a race's lines may come in pieces, as the standard
// runner feeds them step by step. A piece must hold whole lines.
void BalanceRunner::read_events(const std::string& lines, BalanceResult& into, long& end_frame) {
    std::string_view all(lines);
    size_t from = 0;
    while (from < all.size()) {
        size_t end = all.find('\n', from);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(from, end - from);
        from = end + 1;
        std::string_view type = text_field(line, "type");
        if (type == "death") {
            BalanceResult::Death d;
            d.cause = std::string(text_field(line, "cause"));
            d.x = float(rounded(number_field(line, "x"), 100));
            d.z = float(rounded(number_field(line, "z"), 100));
            ++into.deaths;
            if (d.cause == "fuel") ++into.fuel_outs;
            into.death_points.push_back(std::move(d));
        } else if (type == "effect") {
            std::string_view kind = text_field(line, "kind");
            // The finish closes the last lap: two "lap" lines and one "finish" count as 3 laps.
            if (kind == "lap" || kind == "finish") ++into.laps;
        } else if ((type == "outcome" || type == "failed") && end_frame == 0) {
            // The first outcome with a frame stays; later ones are passed over, so the end of the
            // race does not move while the extra steps run.
            end_frame = long(number_field(line, "frame"));
        }
    }
}

RaceRunner BalanceRunner::standard(const LevelList& levels, double seconds) {
    return [&levels, seconds](const BalanceJob& job) {
        // A player just past the tutorial pages, holding what they give, with the job's
        // bike chosen and owned.
        RunContext run(stderr);
        MemoryStore& store = run.use_values();
        GameHost::pass_tutorial_pages(store);
        store.set_int(keys::play_help, 1);
        GameHost::choose_bike(store, job.bike);
        store.set_int(keys::player_unlocked(job.bike), 1);
        store.set_int(keys::level_unlocked(job.level), 1);

        // The simulation logs events only with somewhere to write them; the runner takes
        // each step's lines itself, so only the first scene load reaches the sink.
        RunFile sink;
        if (!sink.open("/dev/null"))
            throw std::runtime_error("cannot open /dev/null for the race's events");

        BalanceResult r;
        r.level = job.level;
        r.bike = job.bike;
        r.skill = job.skill;
        r.race = job.race;
        r.seed = job.seed;
        long end_frame = 0;
        std::function<void(World&)> rider = make_rider(job);

        SimulationOptions o;
        o.level = job.level;
        o.seconds = seconds;
        o.seed = job.seed;
        o.store = &store;
        o.events = sink.get();
        o.intro = false;
        // The rider feeds each step's input; the run stops before the rider leaves the
        // ended race, so the summary still shows it.
        o.before_step = rider;
        o.stop_at_end = true;
        o.after_step = [&](World& w) {
            // Reading and then clearing after each step keeps an event from being counted twice
            // and the log from growing over a long race.
            read_events(w.events().lines(), r, end_frame);
            w.events().clear();
            // An outcome at frame 5400 lets the race run on to frame 5430 before it quits.
            if (end_frame > 0 && w.clock().frame_count() >= end_frame + kStepsAfterEnd)
                w.set_quit_requested();  // ends the run
        };
        SimulationSummary s;
        std::string error;
        bool ok = RaceSimulation::run_in(run.make_world(o.seed), levels, o, s, error);
        sink.close();
        if (!ok) throw std::runtime_error(error);

        r.outcome = s.outcome;
        r.revives = s.revives;
        r.overtakes = s.overtakes;
        r.cash = s.score_delta;
        r.checkpoints = s.checkpoints;
        r.stars = s.stars;
        // The steps after the outcome are left out: an outcome at frame 5400 gives 90 seconds,
        // though the run stopped at 5430. A race without an outcome lasts as long as it was run.
        long frames = end_frame > 0 ? end_frame : s.frames;
        r.duration = rounded(double(frames) / 60, 1000);
        return r;
    };
}

std::vector<BalanceResult> BalanceRunner::run(const std::vector<BalanceJob>& jobs,
                                              const RaceRunner& runner, int threads,
                                              const std::function<void(size_t done)>& progress) {
    // Sized before the threads start and not resized after, so each worker can write its own slot
    // without the lock.
    std::vector<BalanceResult> results(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable cv;
    size_t done = 0;
    std::string failure;
    auto fail = [&](const BalanceJob& j, const char* what) {
        std::lock_guard lock(m);
        if (failure.empty())
            failure = "race " + std::to_string(j.race) + " of level " + std::to_string(j.level) +
                      ", bike " + std::to_string(j.bike) + ", skill " +
                      BalancePlan::skill_text(j.skill) + " (seed " + std::to_string(j.seed) +
                      "): " + what;
        stop = true;
    };
    auto work = [&]() {
        for (;;) {
            // The atomic step gives an index to one thread alone. After a failure the races under
            // way still finish, but no further one begins.
            size_t i = next.fetch_add(1);
            if (i >= jobs.size() || stop) return;
            try {
                results[i] = runner(jobs[i]);
            } catch (const std::exception& e) {
                fail(jobs[i], e.what());
            } catch (...) {
                fail(jobs[i], "an unknown failure");
            }
            {
                // A failed job counts as done too. The count changes under the lock because the
                // waiting loop reads it there.
                std::lock_guard lock(m);
                ++done;
            }
            cv.notify_one();
        }
    };
    // No more threads than jobs: 8 threads for 3 jobs become 3. With no jobs, or 0 threads asked
    // for, one is started, and without jobs it returns at once.
    int n = std::max(1, std::min<int>(threads, int(std::max<size_t>(jobs.size(), 1))));
    std::vector<std::thread> pool;
    pool.reserve(size_t(n));
    for (int t = 0; t < n; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            // With no thread at all nothing would do the work, so the error goes on. Once some
            // run, it must not: destroying a joinable thread ends the process.
            if (pool.empty()) throw;
            break;  // the threads running share the jobs
        }
    }
    {
        std::unique_lock lock(m);
        while (done < jobs.size() && !stop) {
            // The time limit keeps progress coming during long races. The lock is let go around
            // the callback so that workers need not wait for it to count their races.
            cv.wait_for(lock, std::chrono::milliseconds(200));
            if (progress) {
                size_t now = done;
                lock.unlock();
                progress(now);
                lock.lock();
            }
        }
    }
    // The workers hold references to the locals above, so they must end before this function does.
    // After the joins the failure can be read without the lock.
    for (std::thread& t : pool) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    if (progress) progress(jobs.size());
    return results;
}

int BalanceRunner::available_cores() {
#ifndef __EMSCRIPTEN__  // no CPU affinity there
    // The affinity mask counts the cores the process is allowed, not those of the machine: pinned
    // to 4 of 16, it gives 4.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
#endif
    // The standard lets this be 0 when the number is unknown.
    unsigned h = std::thread::hardware_concurrency();
    return h > 0 ? int(h) : 1;
}

}  // namespace skv
