#pragma once
// The game's command line.
//
//   skarvello [--level N | --level-file FILE | --scene NAME] [--now DATE] [--data-dir DIR]
//             [--fullscreen] [--no-vsync] [--render-scale S|auto] [--screenshot FILE [--frames N]]
//   skarvello validate FILE
//   skarvello simulate [--level N | --level-file FILE | --scene NAME] --seconds S [--seed K]
//             [--input FILE] [--trace FILE] [--events FILE] [--audio-out FILE.wav]
//             [--data-dir DIR] [--now DATE] [--record FILE]
//             [--bot [--bot-skill S]] [--bike N]
//   skarvello simulate --replay FILE [--level-file FILE] [--trace FILE] [--events FILE]
//             [--audio-out FILE.wav]
//   skarvello [--record FILE | --replay FILE] ...
//   skarvello balance [--levels R] [--bikes R] [--skills L] [--races N] [--jobs N]
//             [--shard K/N] [--seconds S] --out DIR
//   skarvello balance merge DIR... --out DIR
//   (both play and simulate take [--ads-fill F])
//   skarvello --help

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/device.hpp"
#include "platform/render_scale.hpp"

namespace skv {

class CommandLine {
  public:
    enum class Mode { play, validate, simulate, balance, help };

    Mode mode = Mode::play;
    int level = 0;           // 0: not given
    std::string level_file;  // a level file played instead of the shipped level of its number
    std::string data_dir;
    bool fullscreen = false;
    bool vsync = true;
    // A fixed scale, RenderScale::kAuto, or kByDriver when not given.
    float render_scale = RenderScale::kByDriver;
    std::string screenshot;
    int frames = 0;    // 0: not given
    std::string file;  // validate
    double seconds = 0;
    uint64_t seed = 1;
    std::string input;
    std::string trace;
    std::string events;
    std::string audio_out;         // the race's mixed sound as a WAV file
    std::string scene;             // where to start; empty: "bef_menu" (or the level given)
    std::optional<LocalDate> now;  // the local date and time the device reports
    // Replays: the file a run is recorded to, or the recorded run to repeat.
    std::string record;
    std::string replay;
    // Balance sweeps: the arguments after "balance", read by BalanceCommand.
    std::vector<std::string> balance_args;
    // Ads.
    std::optional<float> ads_fill;  // the ad network's fill rate over its settings, 0 to 1
    // The bot rider (simulate).
    bool bot = false;
    float bot_skill = 0.7f;
    int bike = 0;  // the saved "Player" of the run's store; 0: not given
    static constexpr double kBotSeconds = 900;  // --seconds of a bot run when not given

    // Frames before a screenshot when --frames is not given.
    static constexpr int kDefaultScreenshotFrames = 60;

    // False with a message in `error` for arguments that make no sense (exit code 2).
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static bool parse(int argc, char** argv, CommandLine& out, std::string& error);
    static std::string help();
    // Seconds more than 0 and at most 86400, written as a plain number; false otherwise.
    static bool to_seconds(const std::string& s, double& out);
    // An argument as a message shows it: quoted, printable, cut at 80 characters.
    static std::string shown_arg(const std::string& s);
    // "" when no file written is the same file as one read (compared by device and inode, so
    // that "d/in.txt", "d/./in.txt", a hard link and a symlink all match); else the problem.
    std::string output_overwrites_input() const;
    // The content folder (level files) the game was built with.
    static std::string content_dir();
};

}  // namespace skv
