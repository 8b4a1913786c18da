#pragma once
// How the simulated ad network ends the ads it shows (--ads finish|skip|fail|unready). In a window
// the player may still close an ad early, which skips it.

#include <optional>
#include <string_view>

enum class AdScript {
    /// Ads play to the end of their countdown and finish.
    Finish,
    /// Ads are closed halfway through.
    Skip,
    /// Ads fail to play as soon as they start.
    Fail,
    /// No ad ever becomes ready.
    Unready,
};

/// "finish", "skip", "fail" or "unready"; nothing for any other text.
std::optional<AdScript> ParseAdScript(std::string_view text);
