/*
 * Builds the single context on first use and resets its parts in place, so references from Part
 * stay valid.
 */
#include "platform/core/EngineContext.h"

EngineContext& EngineContext::Get() {
    static EngineContext context;
    return context;
}

void EngineContext::Reset() {
    for (const auto& part : parts_)
        part->Reset();
    loggedOnce_.clear();
}

bool EngineContext::FirstTime(std::string_view key) {
    if (loggedOnce_.contains(key)) return false;
    loggedOnce_.emplace(key);
    return true;
}
