// Timed routines: C++20 coroutines owned by a component.
//
//   Routine GameController::flashAvatar(float duration) {
//       avatarReached -= 1;
//       co_await wait_seconds(duration);   // game time: stands still while paused
//       avatarReached += 1;
//   }
//   ... start_routine(flashAvatar(2));
//
// Rules the game relies on:
// - Starting a routine runs it at once, inside the caller's step, up to its first wait.
// - wait_seconds(s) resumes on the first frame whose game time has reached now + s, and always
//   lasts at least until the next frame; next_frame() resumes on the next frame. Every
//   wait_seconds, wait_seconds(0) included, needs game time to pass, so it stands still at time
//   scale 0; next_frame() does not.
// - co_await another Routine nests it: the caller goes on when the inner routine ends.
// - Stopping all routines of a component ends those that exist at that moment, wherever they
//   wait; a routine started right after lives. A routine that stops itself (or whose object is
//   destroyed inside it) runs on to its next wait, then ends.
// - Routines resume after the per-frame updates, component by component in creation order, and
//   within a component in the order they were started.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/time/clock.hpp"

namespace st {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        const Clock* clock = nullptr;  // set when started, inherited by nested routines
        Microseconds wake_us = 0;      // the game time the current wait ends
        Microseconds waited_from_us = 0;  // the game time it began: a wait needs game time to pass
        int64_t wake_frame = 0;        // ... and the first frame it may end on
        bool waits_for_time = false;   // wait_seconds (frozen at time scale 0) or next_frame
        Handle child{};                // the nested routine this one awaits
        Handle parent{};               // the routine awaiting this one

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code does not throw
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine nests it.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() noexcept {}

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_{};
};

/// Waits `seconds` of game time (at least one frame).
struct WaitSeconds {
    Microseconds duration_us;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds{seconds_to_us(seconds > 0 ? seconds : 0)}; }

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }

/// Names one started routine, to stop it alone; unique across all components. Zero names none.
struct RoutineId {
    uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

/// The routines of one component.
class RoutineSet {
public:
    RoutineSet() = default;
    void attach(const Clock& clock) { clock_ = &clock; }
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;
    ~RoutineSet();

    /// Runs `routine` at once up to its first wait and keeps it if it has not ended.
    RoutineId start(Routine routine);
    void stop(RoutineId id);
    void stop_all();
    /// Resumes every routine whose wait is over. Returns true while routines remain.
    bool tick();
    bool empty() const { return live_count_ == 0; }
    size_t size() const { return live_count_; }

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle top{};  // null once ended
        int running = 0;        // > 0 while its code is on the stack
        bool stopped = false;   // ends at its next wait
    };
    bool due(const Routine::Handle& top) const;
    void resume(size_t index);
    void end(Entry& entry);
    void compact();

    const Clock* clock_ = nullptr;
    std::vector<Entry> entries_;
    size_t live_count_ = 0;
    int ticking_ = 0;
};

}  // namespace st
