#pragma once
// Cleanup that a timed sequence must do however it ends. A sequence can be cut short while it
// waits (StopSequence, its owner deactivated or destroyed, the scene closing): the code after
// that wait then never runs. The runner destroys the frame of every sequence that ends, and with
// it the guards that live there, so what a guard holds runs exactly once, at the normal end or
// at the cut:
//
//     Sequence CircleManager::SetComboObject() {
//         ComboActive = true;
//         auto end = OnExit([this] { ComboActive = false; });
//         co_await WaitSeconds(3.0f, "combo");
//     }
//
// A guard runs while its sequence's owner still exists (a destroyed owner is freed after its
// sequences), but other objects it names may be gone: reach them through Ref. Guards run
// innermost first: a child sequence's before the parent's that awaited it.

#include <utility>

template <class F>
class [[nodiscard]] ExitGuard {
public:
    explicit ExitGuard(F onExit) : onExit_(std::move(onExit)) {}
    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;
    ~ExitGuard() { onExit_(); }

private:
    F onExit_;
};

/// `auto guard = OnExit([&] { ... });` runs the lambda when `guard` goes out of scope.
template <class F>
ExitGuard<F> OnExit(F onExit) {
    return ExitGuard<F>(std::move(onExit));
}
