/*
 * Keeps one steady-clock instant and measures elapsed time from it, unaffected by changes to the
 * system's wall clock.
 */
#include "platform/core/ProcessClock.h"

namespace {

const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

}  // namespace

std::chrono::steady_clock::time_point ProcessClock::Start() {
    return started;
}

double ProcessClock::MillisecondsSinceStart() {
    // The double representation keeps fractions of a millisecond: 1500 microseconds gives 1.5.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}
