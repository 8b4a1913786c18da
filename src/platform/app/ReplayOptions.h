#pragma once
// The options that change play, between the command line and a recorded session's header.

#include "platform/app/CommandLine.h"
#include "platform/replay/ReplayFile.h"

/// The play options of `options` for a recording; the drawable and screen sizes are the ones the
/// session starts with, `startTime` its Unix milliseconds.
ReplayHeader ReplayHeaderOf(const AppOptions& options, PixelSize window, PixelSize screen, int64_t startTime);
/// Makes `options` those of the recorded session. The autopilot stays off: whatever it did is in the
/// recorded pointer events.
void ApplyReplayHeader(const ReplayHeader& header, AppOptions& options);
