#pragma once
// The headless runs of the command line: `skarvello simulate` and the demo race shown when
// there is no display.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace skv {

class CommandLine;
class ContentFiles;
class SqliteStore;
class HouseAdProvider;
struct Replay;
struct LevelSettings;
struct SimulationSummary;
using LevelList = std::vector<std::shared_ptr<const LevelSettings>>;

class Simulation {
  public:
    // Game seconds of the demo race.
    static constexpr double kDemoSeconds = 600;  // the longest the demo race may run
    static constexpr float kDemoSkill = 0.9f;    // the demo bot's skill
    // --audio-out: 48 kHz stereo, one world step's worth of samples per step.
    static constexpr int kAudioRate = 48000;
    static constexpr int kAudioFramesPerStep = kAudioRate / 60;

    using Clock = std::chrono::steady_clock;
    // Runs `simulate`; prints the summary on `out`, problems on `err`; returns the exit code.
    // `started`: when the process started, for the summary's process_seconds.
    static int simulate(const CommandLine& cmd, std::FILE* out, std::FILE* err,
                        Clock::time_point started = Clock::now());
    // Runs the demo race of the command line's level (none: the first) with a few lane
    // changes, in memory only.
    static int demo(const CommandLine& cmd, std::FILE* out, std::FILE* err,
                    Clock::time_point started = Clock::now());
    // Seconds since `started`.
    static double seconds_since(Clock::time_point started);
    // The shipped levels, a --level-file in the place of the shipped level of its number,
    // and the level to start at in `level` (0: none asked for). Returns 0, or the exit code
    // after saying why on `err`.
    // With `files`, also the UI layouts and clip files, for the run to share.
    static int levels_for(const CommandLine& cmd, LevelList& levels, int& level, std::FILE* err,
                          std::shared_ptr<const ContentFiles>* files = nullptr);
    // The summary as simulate prints it: its JSON line with the store's status last ("memory"
    // without a saved file).
    static std::string summary_line(const SimulationSummary& summary, const SqliteStore* store);
    // The house ad network: the content's ads.toml, the data directory's over it (data_dir may
    // be empty) and --ads-fill over both; problems with the files are said on `err`.
    static std::unique_ptr<HouseAdProvider> make_ads(const CommandLine& cmd,
                                                     const std::string& data_dir, std::FILE* err);
    // Writes the replay as the whole file at `path` (a pipe is written as it is); false with
    // a message naming the file, whose old content is then left as it was.
    static bool save_replay(const std::string& path, const Replay& replay, std::string& error);
    // Flushes what was written on `out`; 0, or 1 after saying on `err` that it failed.
    static int finish_output(std::FILE* out, std::FILE* err);
};

}  // namespace skv
