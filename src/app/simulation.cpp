/*
 * Runs races without a window and reports them with a JSON summary. The level list is settled
 * first, then the store, ad network, options and step callbacks are gathered, and the whole race
 * runs in one call with sound mixed after each step. Order matters in the set-up: bike, replay and
 * recording each affect which store the run uses, so they come before the world is made. Once the
 * race is over the output files are closed and checked before the summary is printed. Exit codes
 * are 0 for success, 1 for a failure and 2 for a level that does not exist.
 */
#include "app/simulation.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "app/replay_check.hpp"
#include "app/run_context.hpp"
#include "bot/bot_rider.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/ads_settings_file.hpp"
#include "formats/input_script.hpp"
#include "formats/level_file.hpp"
#include "formats/replay_file.hpp"
#include "platform/atomic_file.hpp"
#include "platform/audio_clip_bank.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/data_dir.hpp"
#include "platform/sqlite_store.hpp"
#include "platform/wav_writer.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/game_host.hpp"
#include "scenes/house_ad_provider.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/race_simulation.hpp"
#include "session/replay_player.hpp"
#include "session/replay_recorder.hpp"
#include "session/replay_store.hpp"

namespace skv {

namespace {

constexpr const char* kLeftAsItWas = "; the file there is left as it was";

// What became of a file that could not be written in full: a regular one stays as it was.
const char* left(bool streamed) {
    return streamed ? "" : kLeftAsItWas;
}

// Exit code 2 sets a wrong level number apart from the 1 that load failures return.
int no_such_level(int level, const LevelList& levels, std::FILE* err) {
    std::fprintf(
        err,
        "skarvello: there is no level %d; the levels are %s\nTry 'skarvello --help' for more.\n",
        level, SceneCatalog::level_numbers(levels).c_str());
    return 2;
}

const char* store_status(const SqliteStore* store) {
    if (!store) return "memory";
    switch (store->status()) {
        case SqliteStore::Status::ok:
            return "ok";
        case SqliteStore::Status::write_failing:
            return "write_failing";
        case SqliteStore::Status::memory_only:
            return "memory_only";
        case SqliteStore::Status::read_only:
            return "read_only";
    }
    // Reached only by a value outside the cases above; with no default in the switch, compilers
    // can warn when a new status lacks its case.
    return "unknown";
}

// The summary with one more text field at its end.
std::string with_field(std::string json, const char* key, const char* value) {
    // Text that does not end in a brace is returned untouched. Otherwise the brace is taken off
    // and put back after the new field: {"a":1} becomes {"a":1,"store_status":"ok"}, while {} gets
    // no comma. Key and value are not escaped, so they must need no escaping.
    if (json.empty() || json.back() != '}') return json;
    json.pop_back();
    json += std::string(json.size() > 1 ? "," : "") + "\"" + key + "\":\"" + value + "\"}";
    return json;
}

}  // namespace

std::unique_ptr<HouseAdProvider> Simulation::make_ads(const CommandLine& cmd,
                                                      const std::string& data_dir, std::FILE* err) {
    std::string problems;
    AdsSettings settings =
        AdsSettingsFile::load_layered(CommandLine::content_dir(), data_dir, problems);
    if (!problems.empty()) std::fprintf(err, "skarvello: %s\n", problems.c_str());
    // Applied after the layered files, so the command line has the last word; when it is unset,
    // their rate stands.
    if (cmd.ads_fill) settings.fill_rate = *cmd.ads_fill;
    return std::make_unique<HouseAdProvider>(std::move(settings));
}

int Simulation::levels_for(const CommandLine& cmd, LevelList& levels, int& level, std::FILE* err,
                           std::shared_ptr<const ContentFiles>* files) {
    std::string error;
    level = cmd.level;
    bool loaded = files
                      ? SceneCatalog::load_levels(CommandLine::content_dir(), levels, *files, error)
                      : SceneCatalog::load_levels(CommandLine::content_dir(), levels, error);
    if (!loaded) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    if (!cmd.level_file.empty()) {
        LevelLoad r = LevelFile::load(cmd.level_file);
        if (!r.ok()) {
            std::fprintf(err, "skarvello: %s\n", r.error.c_str());
            return 1;
        }
        // The file's own number takes over from the level asked for, so cmd.level has no effect
        // beside a level file.
        level = r.level->number;
        bool replaced = false;
        for (auto& l : levels)
            if (l->number == level) {
                l = r.level;
                replaced = true;
            }
        // A number the shipped levels lack is added, and sorting puts it in its place by number
        // instead of at the end.
        if (!replaced) {
            levels.push_back(r.level);
            std::sort(levels.begin(), levels.end(),
                      [](const auto& a, const auto& b) { return a->number < b->number; });
        }
    }
    // Zero passes unchecked, because it means that no level was asked for.
    if (level > 0 && !SceneCatalog::find_level(levels, level))
        return no_such_level(level, levels, err);
    return 0;
}

std::string Simulation::summary_line(const SimulationSummary& summary, const SqliteStore* store) {
    return with_field(summary.to_json(), "store_status", store_status(store));
}

bool Simulation::save_replay(const std::string& path, const Replay& replay, std::string& error) {
    std::string why;
    if (AtomicFile::write(path, ReplayFile::write(replay), why, AtomicFile::Special::stream))
        return true;
    error = path + ": cannot write the replay: " + why + kLeftAsItWas;
    return false;
}

int Simulation::finish_output(std::FILE* out, std::FILE* err) {
    // A successful flush is not enough: an earlier write may have failed already, and the stream's
    // error flag remembers that.
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    // Read before fprintf can change it; zero means the cause is not known, hence the general
    // wording.
    int e = errno;
    std::fprintf(err, "skarvello: cannot write the output: %s\n",
                 e ? std::strerror(e) : "write error");
    return 1;
}

double Simulation::seconds_since(Clock::time_point started) {
    return std::chrono::duration<double>(Clock::now() - started).count();
}

// Whatever can fail early, such as the levels, the input script, the replay, the data directory
// and the output files, is loaded or opened before the world exists, so such a failure returns
// without a race having run.
int Simulation::simulate(const CommandLine& cmd, std::FILE* out, std::FILE* err,
                         Clock::time_point started) {
    LevelList levels;
    std::string error;
    int level = 0;
    std::shared_ptr<const ContentFiles> content_files;
    if (int code = levels_for(cmd, levels, level, err, &content_files)) return code;
    InputScript input;
    if (!cmd.input.empty() && !InputScript::load(cmd.input, input, error)) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    // Replays: the content they were made with, and the run they repeat.
    RunContext run(err);
    std::string content;
    // Recording and replaying both need the content's fingerprint: it goes into the header of a
    // new recording and is passed along when a replay is loaded. An empty fingerprint counts as a
    // failure, with the reason in `error`.
    if (!cmd.record.empty() || !cmd.replay.empty()) {
        content =
            ReplayFile::content_fingerprint(CommandLine::content_dir(), cmd.level_file, error);
        if (content.empty() ||
            (!cmd.replay.empty() &&
             !ReplayFile::load(cmd.replay, content, SceneCatalog::scene_names(levels), run.replay(),
                               error))) {
            std::fprintf(err, "skarvello: %s\n", error.c_str());
            return 1;
        }
    }
    // Stays empty when no data directory is given, and then neither a saved file nor an analytics
    // log is made.
    std::string dir;
    if (!cmd.data_dir.empty()) {
        dir = resolve_data_dir(cmd.data_dir, &error);
        if (dir.empty()) {
            std::fprintf(err, "skarvello: %s\n", error.c_str());
            return 1;
        }
        run.open_saved(dir);
    }
    // The house ad network, with the analytics log in the data directory when there is one.
    run.make_ads(cmd, dir);
    RunFile trace;
    if (!cmd.trace.empty() && !trace.open(cmd.trace)) {
        std::fprintf(err, "skarvello: %s: cannot write the trace: %s\n", cmd.trace.c_str(),
                     trace.error().c_str());
        return 1;
    }
    RunFile events;
    if (!cmd.events.empty() && !events.open(cmd.events)) {
        std::fprintf(err, "skarvello: %s: cannot write the events: %s\n", cmd.events.c_str(),
                     events.error().c_str());
        return 1;
    }
    // The race's sound goes through the game's mixer, written out with --audio-out and
    // mixed without output otherwise, so that clips end when they would in the game.
    WavWriter wav;
    if (!cmd.audio_out.empty() && !wav.open(cmd.audio_out, kAudioRate)) {
        std::fprintf(err, "skarvello: %s: cannot write the audio: %s\n", cmd.audio_out.c_str(),
                     wav.error().c_str());
        return 1;
    }
    const bool audio_out = !cmd.audio_out.empty();
    // Without --audio-out nothing is heard: the clips need their lengths, not their sound.
    AudioClipBank bank =
        audio_out ? AudioClipBank::synthesized(kAudioRate) : AudioClipBank::silent(kAudioRate);
    for (const std::string& p : bank.problems()) std::fprintf(err, "skarvello: %s\n", p.c_str());
    AudioMixer mixer(bank, kAudioRate);
    // One step in stereo: 48000 / 60 is 800 frames, so 1600 floats, used again at every step.
    std::vector<float> samples(size_t(kAudioFramesPerStep) * 2);
    SimulationOptions o;
    o.level = level;
    o.seconds = cmd.seconds;
    o.seed = cmd.seed;
    o.input = cmd.input.empty() ? nullptr : &input;
    o.trace = trace.get();
    o.events = events.get();
    o.content = content_files;
    // Holds references to the mixer, the samples and the audio file, which therefore have to
    // outlive the race.
    o.after_step = [&](World& world) {
        mixer.update(world, audio_out ? samples.data() : nullptr, kAudioFramesPerStep);
        if (audio_out) wav.write(samples.data(), kAudioFramesPerStep);
    };
    o.scene = cmd.scene;
    o.now = cmd.now;
    // The bot rider and its bike.
    if (cmd.bike > 0) {
        GameHost::choose_bike(run.use_values(), cmd.bike);
    }
    std::unique_ptr<BotRider> bot;
    if (cmd.bot) {
        bot = std::make_unique<BotRider>(cmd.bot_skill, cmd.seed);
        // The lambda refers to the pointer declared outside this block, so the bot lives until the
        // race is over.
        o.before_step = [&bot](World& world) { bot->drive(world); };
        o.stop_at_end = true;
    }
    // Replays.
    if (!cmd.replay.empty()) run.player().set_up(o, run.use_values());
    // Recording wraps the store chosen so far, so it comes after the bike and the replay. Done
    // earlier with a data directory, it would read through the saved file and miss the bike.
    if (!cmd.record.empty()) {
        run.record_values();
        run.recorder().set_up(o);
    }
    o.store = run.store();
    o.ads = run.ads();
    SimulationSummary summary;
    // The seed comes from the options, not the command line, so a change made to them during
    // set-up counts.
    World& world = run.make_world(o.seed);
    if (!cmd.record.empty()) run.start_recording(ReplayRecorder::header_of(o, content));
    if (!cmd.replay.empty()) run.player().start(world);
    bool ok = RaceSimulation::run_in(world, levels, o, summary, error);
    // The run ends before the files are closed, and all of them are closed before any result is
    // looked at, so that one failure does not leave another file unclosed. A file that was not
    // asked for counts as written.
    run.finish();
    bool audio_ok = !audio_out || wav.close();
    bool trace_ok = trace.close();
    bool events_ok = events.close();
    // A failed race is reported ahead of file trouble, and only the first problem found is said.
    if (!ok) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    if (!trace_ok) {
        std::fprintf(err, "skarvello: %s: the trace could not be written in full: %s%s\n",
                     cmd.trace.c_str(), trace.error().c_str(), left(trace.streamed()));
        return 1;
    }
    if (!events_ok) {
        std::fprintf(err, "skarvello: %s: the events could not be written in full: %s%s\n",
                     cmd.events.c_str(), events.error().c_str(), left(events.streamed()));
        return 1;
    }
    if (!audio_ok) {
        std::fprintf(err, "skarvello: %s: the audio could not be written in full: %s%s\n",
                     cmd.audio_out.c_str(), wav.error().c_str(), left(wav.streamed()));
        return 1;
    }
    // Saved only when the race and the other files have succeeded. By now run.finish() has stopped
    // the recorder, whose result is completed here with the values the run found and its summary.
    if (!cmd.record.empty() &&
        !save_replay(
            cmd.record,
            run.recorder().finish(run.recorded()->found(), ReplayCheck::recorded_summary(summary)),
            error)) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    // Set after the replay is saved, so the recorded summary is made without this run's process
    // time.
    summary.process_seconds = seconds_since(started);
    std::fprintf(out, "%s\n", summary_line(summary, run.saved()).c_str());
    // The comparison comes after the summary has been printed, so a run that differs from its
    // replay still shows its result and then returns 1.
    bool reproduced = cmd.replay.empty() ||
                      ReplayCheck::report(cmd.replay, run.replay(), summary, run.player(), err);
    int code = finish_output(out, err);
    return code ? code : reproduced ? 0 : 1;
}

int Simulation::demo(const CommandLine& cmd, std::FILE* out, std::FILE* err,
                     Clock::time_point started) {
    LevelList levels;
    std::string error;
    int level = 0;
    std::shared_ptr<const ContentFiles> content_files;
    if (int code = levels_for(cmd, levels, level, err, &content_files)) return code;
    // levels_for() leaves 0 when no level was named, and the first in the list stands in.
    if (level == 0) level = levels.front()->number;
    // The bot rides the demo as a player just past the tutorial pages would, with what they
    // give, to the race's end.
    RunContext run(err);
    MemoryStore& store = run.use_values();
    GameHost::pass_tutorial_pages(store);
    store.set_int(keys::privacyPolicyAccepted, 1);
    // The empty directory keeps the demo from making an analytics log.
    run.make_ads(cmd, "");
    BotRider bot(kDemoSkill, 1);
    SimulationOptions o;
    o.ads = run.ads();
    o.level = level;
    o.seconds = kDemoSeconds;
    o.store = &store;
    o.content = content_files;
    o.before_step = [&bot](World& world) { bot.drive(world); };
    o.stop_at_end = true;
    // Mixed without output, so that clips end when they would in the game.
    AudioClipBank bank = AudioClipBank::silent(kAudioRate);
    AudioMixer mixer(bank, kAudioRate);
    o.after_step = [&mixer](World& world) { mixer.update(world, nullptr, kAudioFramesPerStep); };
    SimulationSummary summary;
    // No finish() is needed afterwards: there is no saved file to flush, and the run's destructor
    // takes the ad network out of the world.
    if (!RaceSimulation::run_in(run.make_world(o.seed), levels, o, summary, error)) {
        std::fprintf(err, "skarvello: %s\n", error.c_str());
        return 1;
    }
    summary.process_seconds = seconds_since(started);
    std::fprintf(out, "Demo race of %s, ridden by the bot, %.0f game seconds:\n%s\n",
                 SceneCatalog::level_scene_name(level).c_str(), summary.game_seconds,
                 summary.to_json().c_str());
    return finish_output(out, err);
}

}  // namespace skv
