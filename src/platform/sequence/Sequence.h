#pragma once
// Timed sequences: C++20 coroutines that run across frames.
//
// A sequence is started on a component (Component::StartSequence), which owns
// it: its first step runs at once, inside the start call, and it ends when the
// owner's object is destroyed or deactivated, or when it is stopped. Each frame,
// after the Updates, the runner resumes every sequence whose wait is over.
//
// Waits: NextFrame(), WaitSeconds(s) in scaled time, WaitRealSeconds(s) in real
// time, WaitUntil(predicate), and co_await on a started sequence's handle or on
// a Sequence value (which starts it under the same owner and waits for its end).
// Any wait lasts at least until the next frame, so a zero wait is one frame.
// WaitFixedSteps(n) and WaitFixedSeconds(s) count physics steps instead: such a
// sequence goes on inside the physics step, before that step's FixedUpdates, so
// what it does to bodies happens on the same step at any frame rate.
// Times are read from Time once per frame, so timeScale 0 stops scaled waits.
// Each wait can carry a short label ("combo") that the debug listing of running
// sequences shows (SequenceRunner::LogRunning).
//
// A sequence started by awaiting a Sequence value is its parent's child: stopping
// the parent stops it too. Cleanup that must run however a sequence ends goes in
// an on-exit guard (OnExit.h).
//
// Coroutine lambdas must not capture by reference anything that dies before
// the sequence ends; pass values as parameters instead.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <source_location>
#include <utility>

class Component;
class SequenceRunner;

/// Identifies a started sequence; empty when the start was refused or it already ended.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

struct SequenceWait {
    enum class Kind { None, Frame, Scaled, Real, Until, Join, FixedSteps };
    Kind kind = Kind::None;
    long fromFrame = 0;
    /// The time, or for FixedSteps the physics step count, the wait lasts until.
    double until = 0.0;
    std::function<bool()> predicate;
    uint64_t joinId = 0;
    /// A short word for the debug listing, or null.
    const char* label = nullptr;
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        SequenceRunner* runner = nullptr;
        Component* owner = nullptr;
        /// The runner's id for this sequence; 0 until it starts.
        uint64_t id = 0;
        /// The coroutine's function, for the debug listing.
        const char* name;

        promise_type(std::source_location where = std::source_location::current())
            : name(where.function_name()) {}
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// Hands the coroutine over (to the runner).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a Sequence value runs it as a child under the same owner.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Base of the awaitables: they set the awaiting sequence's wait and suspend.
struct SequenceAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

SequenceAwaiter NextFrame(const char* label = nullptr);
SequenceAwaiter WaitSeconds(float seconds, const char* label = nullptr);
SequenceAwaiter WaitRealSeconds(float seconds, const char* label = nullptr);
/// The physics steps that make up `seconds` of scaled time, rounded up.
long FixedStepsIn(float seconds);
/// Waits `steps` physics steps (at least one).
SequenceAwaiter WaitFixedSteps(long steps, const char* label = nullptr);
/// Waits the physics steps that make up `seconds` of scaled time, rounded up (at least one).
SequenceAwaiter WaitFixedSeconds(float seconds, const char* label = nullptr);

struct WaitUntilAwaiter : SequenceAwaiter {
    bool await_ready() const { return wait.predicate(); }
};
WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, const char* label = nullptr);

/// co_await handle: waits until that sequence has ended.
struct JoinAwaiter {
    uint64_t id = 0;
    bool await_ready() const noexcept { return id == 0; }
    bool await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
inline JoinAwaiter operator co_await(SequenceHandle handle) {
    return JoinAwaiter{handle.id};
}
