/*
 * Puts one run together piece by piece and takes it apart again. The world is given its store only
 * in make_world(), so a store has to be chosen before that; the ad network may come before or
 * after, since whichever of the two is made second joins them. The device and the recorder both
 * need a world that already exists. finish() empties the world first and only then flushes the
 * saved file, while the destructor does just the first part.
 */
#include "app/run_context.hpp"

#include "app/simulation.hpp"
#include "common/ad_provider.hpp"
#include "platform/analytics_log.hpp"
#include "platform/desktop_device.hpp"
#include "platform/notice_overlay.hpp"
#include "platform/sqlite_store.hpp"
#include "progress/saved_keys.hpp"
#include "scenes/house_ad_provider.hpp"
#include "session/replay_store.hpp"

namespace skv {

bool RunFile::open(const std::string& path) {
    file_.discard();
    error_.clear();
    bool ok = file_.open(path, error_, AtomicFile::Special::stream);
    streamed_ = file_.streamed();
    return ok;
}

bool RunFile::close() {
    return file_.commit(error_);
}

RunContext::RunContext(std::FILE* err) : err_(err) {}

RunContext::~RunContext() {
    leave_world();
}

void RunContext::open_saved(const std::string& dir) {
    SqliteStore::Options options;
    for (const keys::IntKey& k : keys::int_keys)
        if (k.counter) options.counters.emplace_back(k.key);
    saved_ = std::make_unique<SqliteStore>(dir + "/" + std::string(SqliteStore::file_name),
                                           std::move(options));
    opening_ = saved_->take_notices();
    for (const std::string& n : opening_) std::fprintf(err_, "skarvello: %s\n", n.c_str());
}

MemoryStore& RunContext::use_values() {
    if (!values_) values_.emplace();
    return *values_;
}

void RunContext::record_values() {
    SavedStore* inner = store();
    recorded_ = std::make_unique<ReplayStore>(inner ? *inner : use_values());
}

// The recorder comes before values in memory, and those before the saved file. With both a data
// directory and values in memory, the world therefore plays on the values and the saved file is
// not its store.
SavedStore* RunContext::store() {
    if (recorded_) return recorded_.get();
    if (values_) return &*values_;
    return saved_.get();
}

void RunContext::start_recording(Replay header) {
    recorder_.start(*world_, std::move(header));
    recording_ = true;
}

void RunContext::make_ads(const CommandLine& cmd, const std::string& dir) {
    ads_ = Simulation::make_ads(cmd, dir, err_);
    if (!dir.empty()) {
        analytics_ = std::make_unique<AnalyticsLog>(dir, AnalyticsLog::new_run_id());
        ads_->set_analytics(analytics_.get());
    }
    if (world_) world_->statics<AdServices>().provider = ads_.get();
}

World& RunContext::make_world(uint64_t seed) {
    world_.emplace(seed);
    if (SavedStore* s = store()) world_->set_store(s);
    if (ads_) world_->statics<AdServices>().provider = ads_.get();
    return *world_;
}

DesktopDevice& RunContext::use_desktop_device(std::optional<LocalDate> date) {
    overlay_ = std::make_unique<NoticeOverlay>();
    device_ = std::make_unique<DesktopDevice>(*world_, *overlay_);
    device_->set_local_date(date);
    world_->set_device(device_.get());
    return *device_;
}

void RunContext::leave_world() {
    if (!world_) return;
    if (device_) world_->set_device(nullptr);  // the window's device goes before the world
    if (ads_) world_->statics<AdServices>().provider = nullptr;  // and the ad network too
    // The recorder is stopped while the world it was started on still exists; clearing the flag
    // keeps a second call, from the destructor, from stopping it again.
    if (recording_) recorder_.stop(*world_);
    recording_ = false;
}

void RunContext::finish() {
    if (finished_) return;
    finished_ = true;
    leave_world();
    if (saved_) {
        saved_->flush();
        // Asked after the flush, so that notices the flush raises are said too.
        for (const std::string& n : saved_->take_notices())
            std::fprintf(err_, "skarvello: %s\n", n.c_str());
    }
}

}  // namespace skv
