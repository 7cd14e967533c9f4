#pragma once
// One run's set-up: its saved store, replay recorder or player, ad network, analytics log,
// world and device; installs them in the world and takes them out again when the run ends.
//
// The pieces are made in the order the caller asks for them, so that what each says on the
// error stream comes where it always came. The world goes before everything it was given:
// the device and the ad network leave it first, then it is destroyed, then the rest.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/device.hpp"
#include "common/memory_store.hpp"
#include "common/world.hpp"
#include "formats/replay_file.hpp"
#include "platform/atomic_file.hpp"
#include "session/replay_player.hpp"
#include "session/replay_recorder.hpp"

namespace skv {

class AnalyticsLog;
class CommandLine;
class DesktopDevice;
class HouseAdProvider;
class NoticeOverlay;
class ReplayStore;
class SqliteStore;

// A file a run writes (a trace, an event log), closed by its owner: a regular file is
// written beside the old one and replaces it when closed; a pipe or device is written as it
// is. Not closed, it leaves the old file as it was.
class RunFile {
  public:
    RunFile() = default;
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    // Opens `path` for writing; false when it cannot be.
    bool open(const std::string& path);
    std::FILE* get() const { return file_.get(); }
    // Closes the file; false when anything written to it was lost (error() says why), the old
    // file then left as it was. True when none was open.
    bool close();
    const std::string& error() const { return error_; }
    // The file is a pipe or device written as it is.
    bool streamed() const { return streamed_; }

  private:
    AtomicFile file_;
    std::string error_;
    bool streamed_ = false;
};

class RunContext {
  public:
    // Problems and notices are said on `err`.
    explicit RunContext(std::FILE* err);
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;
    ~RunContext();

    // Stores, in the order they are chosen. The saved file of the data directory `dir`, with
    // the key table's counters merged as counters and the directory locked for the run (a
    // second game on it plays without saving): its opening notices are said at once and kept
    // for the screen (take_opening()).
    void open_saved(const std::string& dir);
    // Values in memory (a replay's saved values, a bike chosen headless) as the run's store.
    MemoryStore& use_values();
    // Records the values the run finds, read through the store chosen so far (none: values
    // in memory).
    void record_values();
    // The store the world uses; null: the world's own.
    SavedStore* store();
    SqliteStore* saved() { return saved_.get(); }
    ReplayStore* recorded() { return recorded_.get(); }
    std::vector<std::string> take_opening() { return std::move(opening_); }

    // Replays: the run repeated (read by the caller) and the run recorded.
    Replay& replay() { return replay_; }
    ReplayPlayer& player() { return player_; }
    ReplayRecorder& recorder() { return recorder_; }
    // Starts recording the world with `header`; the recorder stops in finish().
    void start_recording(Replay header);

    // The house ad network (see Simulation::make_ads), with the analytics log in `dir` when
    // it is not empty; installed in the world once there is one.
    void make_ads(const CommandLine& cmd, const std::string& dir);
    HouseAdProvider* ads() { return ads_.get(); }

    // The world, with the store and the ad network chosen so far.
    World& make_world(uint64_t seed);
    World& world() { return *world_; }
    // The window's device and its notice overlay, installed in the world.
    DesktopDevice& use_desktop_device(std::optional<LocalDate> date);
    NoticeOverlay& overlay() { return *overlay_; }

    // The run's end: the device and the ad network leave the world, the recorder stops, and
    // the saved file is flushed with its notices said. Once; the destructor takes everything
    // out of the world without a word.
    void finish();

  private:
    void leave_world();

    std::FILE* err_;
    // Stores.
    std::unique_ptr<SqliteStore> saved_;
    std::optional<MemoryStore> values_;
    std::unique_ptr<ReplayStore> recorded_;
    std::vector<std::string> opening_;
    // Replays.
    Replay replay_;
    ReplayPlayer player_{replay_};
    ReplayRecorder recorder_;
    bool recording_ = false;
    // Ads.
    std::unique_ptr<AnalyticsLog> analytics_;
    std::unique_ptr<HouseAdProvider> ads_;
    // The world, and what it is lent: destroyed in this order's reverse.
    std::optional<World> world_;
    std::unique_ptr<NoticeOverlay> overlay_;
    std::unique_ptr<DesktopDevice> device_;
    bool finished_ = false;
};

}  // namespace skv
