#pragma once
// The instant the program started, taken while its static objects are made, before main, so that
// the start's figures (the first present, the main menu's first tap) count loading the program too.

#include <chrono>

namespace ProcessClock {

std::chrono::steady_clock::time_point Start();
/// Milliseconds from Start() to now.
double MillisecondsSinceStart();

}  // namespace ProcessClock
