// Timed routines: C++20 coroutines that a component starts and the engine resumes between frames.
//
//     Routine Fuel::Refill() {
//         co_await wait(0.5);      // half a second of game time
//         co_await nextFrame();    // the next frame
//     }
//     startRoutine(Refill());
//
// A routine runs synchronously up to its first suspension. It belongs to the component that started
// it: deactivating or destroying that component's object ends it (its frame is destroyed and it never
// resumes); disabling only the component does not. A routine must not take reference parameters and
// must not be a capturing lambda: its frame outlives them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace hh {

class Component;
class RoutineScheduler;

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Routine {
public:
    struct promise_type {
        // A user-declared constructor keeps g++ 12 from building the promise out of the
        // coroutine's own arguments (it treats an aggregate promise that way).
        promise_type() {}

        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one, under the same owner; the parent
    // resumes as soon as the child has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a routine can wait for.
enum class WaitKind : uint8_t { NextFrame, GameTime, RealTime, FixedStep, EndOfFrame, Child };

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resume in the first frame whose game time is at least now + seconds (never in this frame).
inline WaitAwaiter wait(double seconds) {
    return {WaitKind::GameTime, seconds};
}
// Resume in the next frame, between the frame hooks and the late hooks.
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0};
}
// Resume after the next physics step (after its contacts are delivered).
inline WaitAwaiter nextFixedStep() {
    return {WaitKind::FixedStep, 0};
}
// Resume at the end of this frame, after rendering.
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}
// Resume after `seconds` of unscaled time (goes on while the time scale is 0).
inline WaitAwaiter waitRealtime(double seconds) {
    return {WaitKind::RealTime, seconds};
}

}  // namespace hh
