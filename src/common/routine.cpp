/*
 * Implements what happens when a routine is allocated, awaits, suspends or ends. One RoutineRecord
 * serves a whole chain of nested routines: an await hands it from parent to child, a wait writes
 * into it where and when to resume, and the outermost end marks it done. Control passes between
 * parent and child directly, without the scheduler.
 */
#include "common/routine.hpp"

#include <new>
#include <vector>

#include "common/routine_scheduler.hpp"
#include "common/world.hpp"

namespace skv {

namespace {

// Coroutine frames are recycled through per-thread free lists of 64-byte size classes.
constexpr std::size_t kGranule = 64;
// Class c holds blocks of c * 64 bytes; sizes above 63 * 64 = 4032 bytes bypass the pool.
constexpr std::size_t kClasses = 64;

struct FramePool {
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};
thread_local FramePool pool;

}  // namespace

void* Routine::promise_type::operator new(std::size_t n) {
    std::size_t c = (n + kGranule - 1) / kGranule;
    if (c >= kClasses) return ::operator new(n);
    auto& list = pool.free[c];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(c* kGranule);
}

// Must round n just as operator new does, or a block could later serve a frame too large for it.
void Routine::promise_type::operator delete(void* p, std::size_t n) {
    std::size_t c = (n + kGranule - 1) / kGranule;
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    pool.free[c].push_back(p);
}

void Routine::promise_type::unhandled_exception() {
    std::terminate();
}

namespace {
bool stopped(const RoutineRecord* r) {
    return r && r->cancelled;
}
}  // namespace

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    auto& p = h.promise();
    // A stopped chain does not go back into the parent; it is marked done here instead.
    if (p.continuation && !stopped(p.record)) return p.continuation;
    if (p.record) p.record->done = true;
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(handle_type parent) noexcept {
    RoutineRecord* r = parent.promise().record;
    // The scheduler destroys the whole chain once the stopped routine has suspended.
    if (stopped(r)) return coro::noop_coroutine();
    // Sharing the record lets a stop reach the child and its waits register for the whole chain.
    child.promise().record = r;
    child.promise().continuation = parent;
    return child;
}

namespace {
RoutineRecord& suspend_on(Routine::handle_type h, WaitKind kind) {
    RoutineRecord& r = *h.promise().record;
    // The innermost routine must be resumed, not the root.
    r.resume = h;
    r.wait = kind;
    r.frame = r.world->clock().frame_count();
    return r;
}
}  // namespace

void NextFrame::await_suspend(Routine::handle_type h) noexcept {
    suspend_on(h, WaitKind::next_frame);
}

void WaitSeconds::await_suspend(Routine::handle_type h) noexcept {
    RoutineRecord& r = suspend_on(h, real ? WaitKind::real_seconds : WaitKind::game_seconds);
    const Clock& c = r.world->clock();
    r.until = (real ? c.real_time_since_startup() : c.time()) + double(seconds);
}

void WaitTween::await_suspend(Routine::handle_type h) noexcept {
    suspend_on(h, WaitKind::tween).tween = tween;
}

bool WaitRoutine::await_suspend(Routine::handle_type h) noexcept {
    // Returning false runs on at once; a stopped routine suspends even on an unset handle, so that
    // none of its further code runs.
    if (!routine.valid() && !stopped(h.promise().record)) return false;
    suspend_on(h, WaitKind::routine).other = routine;
    return true;
}

}  // namespace skv
