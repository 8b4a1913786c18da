#pragma once
// Why a run failed, as the game knows it at the moment of the fail, and what the failed screen
// says about it. Each cause names the phrase the screen shows, so a translator only adds texts.

#include <string_view>

enum class FailCause {
    /// The run failed for no reason the game tracks (the screen says nothing).
    None,
    /// A left half way with the ring leaning right.
    LeanLeft,
    /// A right half way with the ring leaning left.
    LeanRight,
    /// A left quarter way without leaning far enough left.
    LeanFurtherLeft,
    /// A right quarter way without leaning far enough right.
    LeanFurtherRight,
    /// Two rails with the ring not lined up on them.
    OntoTheRails,
    /// An empty centre with the half over it too short to bridge it.
    TooShortForTheGap,
    /// Rolled past the horizontal with too few parts on the side the ring rests on.
    TooShortForTheRoll,
    /// An obstacle hit the rider.
    Obstacle,
};

/// The localization key of the line the failed screen shows for `cause`; empty for None.
std::string_view FailPhraseKey(FailCause cause);
