/*
 * Keeps started routines in reusable record slots and drives them. start runs a routine to its
 * first wait, and step, meant to be called once per frame, resumes those that are ready; both go
 * through resume, which destroys the routine on return if it ended or was stopped. finish only
 * marks a slot unused, and compact gives it back after the pass, so order_ does not shrink while
 * step walks it.
 */
#include "common/routine_scheduler.hpp"

#include <algorithm>
#include <utility>

#include "common/world.hpp"

namespace skv {

RoutineScheduler::~RoutineScheduler() {
    stop_all();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(records_.size());
        // Records are allocated one by one so that their addresses hold when a running routine
        // starts another and records_ grows; promises and resume keep pointers to them.
        records_.push_back(std::make_unique<RoutineRecord>());
    }
    RoutineRecord& r = *records_[index];
    // The generation survives the reset and goes up with each use, so an old handle {3, 1} no
    // longer matches slot 3 once it holds generation 2.
    uint32_t gen = r.generation + 1;
    r = RoutineRecord{};
    r.generation = gen;
    r.world = &world_;
    r.owner = owner;
    r.root = h;
    r.resume = h;
    r.in_use = true;
    h.promise().record = &r;
    // Listed before it first runs, so that stop_owner can find it even during that run.
    order_.push_back(index);
    RoutineHandle handle{index, gen};
    // The routine may end within this call, in which case the returned handle already reads as
    // finished.
    resume(r);
    return handle;
}

bool RoutineScheduler::is_running(RoutineHandle h) const {
    if (!h.valid() || h.index >= records_.size()) return false;
    const RoutineRecord& r = *records_[h.index];
    return r.in_use && r.generation == h.generation && !r.done && !r.cancelled;
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (is_running(h)) cancel(*records_[h.index]);
}

void RoutineScheduler::stop_owner(const Component* owner) {
    for (uint32_t i : order_) {
        RoutineRecord& r = *records_[i];
        if (r.in_use && r.owner == owner && !r.done) cancel(r);
    }
}

void RoutineScheduler::stop_all() {
    for (uint32_t i : order_) {
        RoutineRecord& r = *records_[i];
        if (r.in_use && !r.done && !r.running) cancel(r);
    }
}

void RoutineScheduler::cancel(RoutineRecord& r) {
    // Set before finish, so a routine that stops itself sees the flag at its next wait or through
    // current_stopped. Destroying a coroutine that is not suspended is undefined.
    r.cancelled = true;
    // A running routine is destroyed once it suspends.
    if (!r.running) finish(r);
}

void RoutineScheduler::finish(RoutineRecord& r) {
    if (!r.in_use) return;
    auto root = r.root;
    // The record is cleared before the frame is destroyed, so destructors in the frame that call
    // stop or is_running find it no longer in use.
    r.in_use = false;
    r.root = {};
    r.resume = {};
    dirty_ = true;
    if (root) root.destroy();
}

bool RoutineScheduler::ready(const RoutineRecord& r) const {
    const Clock& c = world_.clock();
    // A routine that suspends in frame 12 resumes in frame 13 at the earliest, even after a wait
    // of zero seconds.
    if (r.frame >= c.frame_count()) return false;  // at most one resume per frame
    switch (r.wait) {
        case WaitKind::none:
        case WaitKind::next_frame:
            return true;
        case WaitKind::game_seconds:
            return c.time() >= r.until;
        case WaitKind::real_seconds:
            return c.real_time_since_startup() >= r.until;
        case WaitKind::tween:
            return !world_.tweens().is_alive(r.tween) || world_.tweens().is_complete(r.tween);
        case WaitKind::routine:
            return !is_running(r.other);
    }
    return true;
}

void RoutineScheduler::resume(RoutineRecord& r) {
    // Resumes can nest when a routine starts another, so the outer one is put back afterwards for
    // current_stopped to answer about the right routine.
    RoutineRecord* outer = std::exchange(current_, &r);
    r.running = true;
    r.wait = WaitKind::none;
    r.resume.resume();
    r.running = false;
    current_ = outer;
    if (r.done || r.cancelled) finish(r);
}

void RoutineScheduler::step() {
    // Routines started during this pass are appended and wait for the next frame.
    size_t n = order_.size();
    // Goes by index because a resumed routine may append to order_, which would invalidate
    // iterators.
    for (size_t k = 0; k < n; ++k) {
        RoutineRecord& r = *records_[order_[k]];
        if (r.in_use && !r.done && !r.cancelled && ready(r)) resume(r);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // The predicate also collects the freed slots, which works because remove_if tests each
    // element exactly once; the live ones keep their start order.
    auto it = std::remove_if(order_.begin(), order_.end(), [&](uint32_t i) {
        if (records_[i]->in_use) return false;
        free_.push_back(i);
        return true;
    });
    order_.erase(it, order_.end());
}

size_t RoutineScheduler::live_count() const {
    size_t n = 0;
    // Finished records stay in order_ until compact runs, so its size alone would count too many.
    for (uint32_t i : order_) n += records_[i]->in_use ? 1 : 0;
    return n;
}

}  // namespace skv
