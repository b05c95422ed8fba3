// Resumable routines: C++20 coroutines that do a bounded piece of work and then wait.
//
//   Routine Blink(Widget* w) {
//       for (;;) { w->Toggle(); co_await Seconds{0.5f}; }
//   }
//   component->StartRoutine(Blink(w));
//
// A routine runs at once when started, up to its first wait. It can wait for the next frame,
// the end of the current frame, a number of seconds of game time, a condition, or another
// routine (which then runs as its child and is stopped with it). The scheduler resumes them at
// fixed places in the frame (see Engine::Frame). An exception escaping a routine is logged and
// ends that routine only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ew {

class RoutineScheduler;
struct RoutineEntry;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds = 0;
};
// Waits until `condition` is true, checked once a frame after the per-frame steps.
//
// g++ 12 destroys the temporaries of a co_await operand twice. A lambda written inside the
// co_await that captures something with a destructor (a shared_ptr, a string) by value would
// therefore be destroyed twice, so that is refused at compile time: capture by reference, or
// name the lambda first (`auto done = [op] {...}; co_await Until{done};`). The condition is kept by
// the scheduler from the moment the wait is written, so Until itself is trivially destructible.
std::uint64_t StashRoutineCondition(std::function<bool()> condition);
std::function<bool()> TakeRoutineCondition(std::uint64_t id);
struct Until {
    template <class F>
    Until(F&& condition) : id(StashRoutineCondition(std::function<bool()>(std::forward<F>(condition)))) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_reference_t<F>>,
                      "a temporary condition must capture only by reference (see the note on Until)");
    }
    std::uint64_t id;
};

using RoutineId = std::uint64_t;

enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Until, Child };

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineEntry* entry;
            bool ready = false;  // a child that finished at once does not suspend its parent
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(Seconds s);
        WaitAwaiter await_transform(Until u);
        WaitAwaiter await_transform(Routine child);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineEntry {
    RoutineId id = 0;
    const void* owner = nullptr;
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    std::int64_t waitedFrame = 0;
    double wakeTime = 0;
    std::function<bool()> condition;
    RoutineEntry* parent = nullptr;  // the routine waiting for this one
    RoutineEntry* child = nullptr;   // the routine this one waits for
    bool running = false;
    bool finished = false;  // done or stopped; the frame is destroyed when it is no longer running
};

// Owns every routine of an engine. Time and frame number come from the engine each phase.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` for `owner` and runs it to its first wait. Returns 0 for an empty routine.
    RoutineId Start(const void* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    void StopEverything();

    // Phase 3 of the frame: routines waiting for the next frame, seconds or a condition.
    void ResumeUpdatePhase(std::int64_t frame, double time);
    // Phase 6 of the frame: routines waiting for the end of the frame.
    void ResumeEndOfFramePhase(std::int64_t frame, double time);

    bool IsRunning(RoutineId id) const;
    int Count(const void* owner) const;
    int Count() const;

    // Set by the engine before anything can start a routine in a frame.
    void SetClock(std::int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    std::int64_t Frame() const { return frame_; }
    double Time() const { return time_; }

private:
    friend struct Routine::promise_type;
    void Resume(RoutineEntry* entry);
    void Finish(RoutineEntry* entry);
    void StopEntry(RoutineEntry* entry);
    void Collect();
    RoutineEntry* Adopt(const void* owner, Routine::Handle handle, RoutineEntry* parent);

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    RoutineId nextId_ = 1;
    std::int64_t frame_ = 0;
    double time_ = 0;
    int depth_ = 0;
};

}  // namespace ew
