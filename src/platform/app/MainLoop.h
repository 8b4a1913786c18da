#pragma once
// Who calls the frames. A desktop or phone build runs them in a loop of its own; a browser page must
// hand control back to the browser between frames (it draws, delivers input and runs the audio
// callback only then), so there the frames run from the page's animation-frame callback.

#include <functional>

class MainLoop {
public:
    /// Calls `frame` until it returns false, then `finish` once. Natively this returns after `finish`;
    /// in a browser it returns to the browser at once and the caller's stack is gone: what the frames
    /// use must live on the heap.
    static void Run(std::function<bool()> frame, std::function<void()> finish);
    /// True where the platform spaces the frames itself (the browser's animation frames), so the
    /// game must not sleep to keep its frame rate.
    static bool PacedByPlatform();
};
