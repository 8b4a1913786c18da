#pragma once
// A browser page going out of sight and coming back. A page that is hidden gets no animation
// frames, so the game's frames, and the window events they pump, stop until it shows again: the
// page's own visibility and pagehide listeners (web/lifecycle.js) call in here at once instead, and
// the game pauses and saves as a phone's app does when it goes to the background. Natively the
// host's events do this and nothing here is built.

#include <functional>

class PageLifecycle {
public:
    /// `onPause(true)` when the page is hidden or left, `onPause(false)` when it shows again;
    /// an empty function stops the calls.
    static void Listen(std::function<void(bool paused)> onPause);
};
