/*
 * Keeps a single callback, replaced by each Listen, and turns the page's visible flag into its
 * paused flag: 0 becomes true.
 */
#include "platform/app/PageLifecycle.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <utility>

namespace {

std::function<void(bool)>& Listener() {
    static std::function<void(bool)> listener;
    return listener;
}

}  // namespace

void PageLifecycle::Listen(std::function<void(bool paused)> onPause) {
    Listener() = std::move(onPause);
}

extern "C" EMSCRIPTEN_KEEPALIVE void ringroll_page_visible(int visible) {
    // Calling an empty std::function would throw.
    if (Listener()) Listener()(visible == 0);
}

#else

void PageLifecycle::Listen(std::function<void(bool)>) {}

#endif
