#pragma once
// Start-up checks of designer data that the loader cannot see (counts, bounds,
// required scene objects). Components report a failure while the scene loads;
// the app refuses to start and prints them, instead of failing later mid-run.

#include <string>
#include <vector>

#include "platform/core/EngineContext.h"

/// The engine context's part behind DesignerCheck.
struct DesignerCheckState {
    std::vector<std::string> failures;
};

class DesignerCheck {
public:
    /// Records one failure, a single line that says what is wrong and where.
    static void Fail(std::string message) { failures_.push_back(std::move(message)); }
    /// Records a failure unless `ok`; returns `ok`.
    static bool Require(bool ok, std::string message) {
        if (!ok) Fail(std::move(message));
        return ok;
    }
    static const std::vector<std::string>& failures() { return failures_; }
    static void Clear() { failures_.clear(); }

private:
    static inline std::vector<std::string>& failures_ = EngineContext::Part<DesignerCheckState>().failures;
};
