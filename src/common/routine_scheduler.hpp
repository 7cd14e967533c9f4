#pragma once
// Keeps the world's started routines and resumes those whose wait is over.

#include <memory>
#include <vector>

#include "common/routine.hpp"

namespace skv {

class Component;
class World;

struct RoutineRecord {
    World* world = nullptr;
    Component* owner = nullptr;
    Routine::handle_type root;
    coro::coroutine_handle<> resume;  // the innermost suspended routine of the chain
    WaitKind wait = WaitKind::none;
    double until = 0;
    long frame = 0;  // the frame in which the routine last suspended
    TweenHandle tween;
    RoutineHandle other;
    uint32_t generation = 0;
    bool in_use = false, running = false, cancelled = false, done = false;
};

class RoutineScheduler {
  public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine until its first wait; the handle names it afterwards.
    RoutineHandle start(Component* owner, Routine r);
    bool is_running(RoutineHandle h) const;
    void stop(RoutineHandle h);
    void stop_owner(const Component* owner);
    void stop_all();
    // Resumes every routine whose wait is over (frame step 7).
    void step();
    size_t live_count() const;

    // True while the code of a routine that has been stopped runs (a call it made stopped
    // it): the routine returns at once instead of going on into a new run.
    bool current_stopped() const { return current_ && current_->cancelled; }

  private:
    bool ready(const RoutineRecord& r) const;
    void resume(RoutineRecord& r);
    void finish(RoutineRecord& r);
    void cancel(RoutineRecord& r);
    void compact();

    World& world_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;       // live records in start order
    RoutineRecord* current_ = nullptr;  // the routine whose code runs now
    bool dirty_ = false;
};

}  // namespace skv
