#pragma once
// Resumable routines on C++20 coroutines.
//
//   Routine hoMove::WaitDelay() {
//       while (world().clock().time() < end) co_await next_frame();
//   }
//
// A routine is started on a component (Component::start_routine) and runs at once until its
// first wait. `co_await other_routine()` runs another routine nested and carries on when it
// ends. Frames come from a per-thread pool, so a steady state allocates nothing.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "common/coroutine.hpp"
#include "common/tween_handle.hpp"

namespace skv {

struct RoutineRecord;

// Names a started routine; reads as finished once it has ended or was stopped.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

class Routine {
  public:
    struct promise_type;
    using handle_type = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(handle_type h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineRecord* record = nullptr;
        coro::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Routines throw nothing; an exception is a fault.
        void unhandled_exception();
        static void* operator new(std::size_t n);
        static void operator delete(void* p, std::size_t n);
    };

    // Awaiting a routine runs it nested inside the caller.
    // A stopped routine never enters the routine it awaits.
    struct NestedAwaiter {
        handle_type child;
        bool await_ready() noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(handle_type parent) noexcept;
        void await_resume() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    NestedAwaiter operator co_await() & noexcept { return {h_}; }
    NestedAwaiter operator co_await() && noexcept { return {h_}; }
    handle_type release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return bool(h_); }

  private:
    explicit Routine(handle_type h) : h_(h) {}
    handle_type h_;
};

// What a suspended routine waits for.
enum class WaitKind : unsigned char {
    none,
    next_frame,
    game_seconds,
    real_seconds,
    tween,
    routine
};

// Waits: each suspends the routine until the scheduler finds its condition met.
struct NextFrame {
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool real;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() noexcept {}
};
struct WaitTween {
    TweenHandle tween;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() noexcept {}
};
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() noexcept { return false; }
    // Carries on at once when there is nothing to wait for, unless the routine was stopped.
    bool await_suspend(Routine::handle_type h) noexcept;
    void await_resume() noexcept {}
};

inline NextFrame next_frame() {
    return {};
}
// Game seconds (they follow the time scale).
inline WaitSeconds wait_seconds(float s) {
    return {s, false};
}
// Real seconds (they run while the game stands still).
inline WaitSeconds wait_real_seconds(float s) {
    return {s, true};
}
// Until the tween completes (its current stretch) or is killed.
inline WaitTween wait_tween(TweenHandle t) {
    return {t};
}
// Until another started routine ends.
inline WaitRoutine wait_routine(RoutineHandle r) {
    return {r};
}

}  // namespace skv
