#pragma once
// How a test starts from a fresh engine: frame time, the pointer, the screen, each module's
// settings, the random stream and the log-once memory as at the start of a run, and nothing left
// of a run before it (template trees, loads in flight, sound calls), as a Runtime opens.

#include "platform/app/Runtime.h"

/// Starts the engine fresh when made and again when it goes, so a test neither inherits
/// state from the one before nor leaves any to the one after. Make it a fixture's first member.
class FreshEngine {
public:
    FreshEngine() { Runtime::StartFresh(); }
    ~FreshEngine() { Runtime::StartFresh(); }
    FreshEngine(const FreshEngine&) = delete;
    FreshEngine& operator=(const FreshEngine&) = delete;
};
