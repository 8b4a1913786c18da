/*
 * Builds the waits that timed sequences suspend on and manages who owns a coroutine's frame. A
 * factory such as WaitSeconds fills in a SequenceWait, and co_await moves it into the sequence's
 * promise, beside the runner and owner. Awaiting another sequence stores a Join wait with that
 * sequence's id instead. Deadlines are absolute values, fixed when the factory is called.
 */
#include "platform/sequence/Sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <spdlog/spdlog.h>

#include "platform/core/Time.h"
#include "platform/sequence/SequenceRunner.h"

// Logs the exception and swallows it, so the coroutine goes on to its final suspend point as after
// a normal return.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        spdlog::error("timed sequence ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("timed sequence ended by an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Release empties the handle, so only a frame that was never handed over is destroyed here.
Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::await_suspend(Handle parent) {
    SequenceRunner* runner = parent.promise().runner;
    SequenceHandle child = runner->StartChild(parent, std::move(*this));
    // A child that is no longer running, or was refused, leaves nothing to wait for; false resumes
    // the parent at once.
    if (!runner->IsRunning(child)) return false;
    JoinAwaiter{child.id}.await_suspend(parent);
    return true;
}

void SequenceAwaiter::await_suspend(Sequence::Handle h) {
    // Stamped at the suspension, not when the awaiter was made.
    wait.fromFrame = Time::frameCount;
    h.promise().wait = std::move(wait);
}

bool JoinAwaiter::await_suspend(Sequence::Handle h) {
    if (!h.promise().runner->IsRunning(SequenceHandle{id})) return false;
    SequenceWait& wait = h.promise().wait;
    // Clears what the previous wait left behind, such as its predicate or label.
    wait = SequenceWait{};
    wait.kind = SequenceWait::Kind::Join;
    wait.fromFrame = Time::frameCount;
    wait.joinId = id;
    return true;
}

namespace {

SequenceAwaiter TimedWait(SequenceWait::Kind kind, double until, const char* label) {
    SequenceAwaiter awaiter;
    awaiter.wait.kind = kind;
    awaiter.wait.until = until;
    awaiter.wait.label = label;
    return awaiter;
}

}  // namespace

SequenceAwaiter NextFrame(const char* label) {
    return TimedWait(SequenceWait::Kind::Frame, 0.0, label);
}

SequenceAwaiter WaitSeconds(float seconds, const char* label) {
    return TimedWait(SequenceWait::Kind::Scaled, Time::time + seconds, label);
}

SequenceAwaiter WaitRealSeconds(float seconds, const char* label) {
    return TimedWait(SequenceWait::Kind::Real, Time::unscaledTime + seconds, label);
}

SequenceAwaiter WaitFixedSteps(long steps, const char* label) {
    // With the step count at 120, a request for 0 steps waits until 121.
    const long count = std::max(steps, 1L);
    return TimedWait(SequenceWait::Kind::FixedSteps, static_cast<double>(Time::fixedStepCount + count),
                     label);
}

// With steps of 0.02 s, 0.05 s is 2.5 and gives 3; a negative time gives 0.
long FixedStepsIn(float seconds) {
    // A little slack keeps float rounding from adding a step at exact multiples.
    const double steps = std::ceil(static_cast<double>(seconds) / Time::fixedDeltaTime - 1e-4);
    return static_cast<long>(std::max(steps, 0.0));
}

SequenceAwaiter WaitFixedSeconds(float seconds, const char* label) {
    return WaitFixedSteps(FixedStepsIn(seconds), label);
}

// The predicate is first called at the co_await itself, and if already true the sequence continues
// without suspending. It must not be empty, since calling an empty std::function throws.
WaitUntilAwaiter WaitUntil(std::function<bool()> predicate, const char* label) {
    WaitUntilAwaiter awaiter;
    awaiter.wait.kind = SequenceWait::Kind::Until;
    awaiter.wait.predicate = std::move(predicate);
    awaiter.wait.label = label;
    return awaiter;
}
