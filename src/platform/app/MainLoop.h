#pragma once
// Who calls the frames. A desktop or phone build runs them in a loop of its own; a browser page must
// hand control back to the browser between frames (it draws, delivers input and runs the audio
// callback only then), so there the frames run from the page's animation-frame callback.

#include <functional>

class MainLoop {
public:
    /// Calls `frame` until it returns false, then `finish` once. Natively this returns after `finish`;
    /// in a browser it returns to the browser at once and the caller's stack is gone: what the frames
    /// use must live on the heap. `frame(draw)` draws its picture only when `draw` is true.
    /// `unpaced` frames keep a time of their own (a fixed frame time) and run as fast as they can:
    /// natively one after another, all drawn; in a browser as many as fit in a share of a display
    /// frame run before each animation frame, and only the last of them is drawn, since only its
    /// picture is ever shown.
    static void Run(std::function<bool(bool draw)> frame, std::function<void()> finish, bool unpaced);
    /// True where the platform spaces the frames itself (the browser's animation frames), so the
    /// game must not sleep to keep its frame rate.
    static bool PacedByPlatform();
    /// True where a frame presented before Run shows at once; a browser page shows what was drawn
    /// only when the page's code returns to it, and Run is where that first happens.
    static bool ShowsFramesBeforeRun();
};
