/*
 * Copies the play options into a session header and back, one function for each direction.
 * Applying a header overwrites just the options assigned here and leaves the rest of the command
 * line as it was.
 */
#include "platform/app/ReplayOptions.h"

#include <filesystem>
#include <random>

ReplayHeader ReplayHeaderOf(const AppOptions& options, PixelSize window, PixelSize screen,
                            int64_t startTime) {
    ReplayHeader header;
    // Without --seed the random numbers start from their generator's own default seed.
    header.seed = options.seed.value_or(std::mt19937::default_seed);
    header.ads = options.ads;
    header.quality = options.quality;
    header.scene = options.scene;
    // A replay may run from another folder.
    header.assets = options.assets.empty() ? "" : std::filesystem::absolute(options.assets).string();
    header.window = window;
    header.screen = screen;
    header.startTime = startTime;
    return header;
}

void ApplyReplayHeader(const ReplayHeader& header, AppOptions& options) {
    // The header holds a seed even when the recording was started without one, so the replay then
    // runs with the default seed set explicitly.
    options.seed = header.seed;
    options.ads = header.ads;
    options.quality = header.quality;
    options.scene = header.scene;
    options.assets = header.assets;
    options.window = {header.window.width, header.window.height};
    options.screen = Size2{header.screen.width, header.screen.height};
}
