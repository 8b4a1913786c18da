#include "platform/app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The time each animation frame gives unpaced frames that are not drawn, in milliseconds. Drawing
// costs far more than a frame's game work, most of all on a software renderer.
constexpr double kUndrawnFramesMs = 12.0;

std::function<bool(bool)> runningFrame;
std::function<void()> runningFinish;
bool runningUnpaced = false;

void Finish() {
    emscripten_cancel_main_loop();
    runningFinish();
}

void BrowserFrame() {
    if (runningUnpaced) {
        const double end = emscripten_get_now() + kUndrawnFramesMs;
        while (emscripten_get_now() < end) {
            if (!runningFrame(false)) {
                Finish();
                return;
            }
        }
    }
    if (!runningFrame(true)) Finish();
}

}  // namespace

void MainLoop::Run(std::function<bool(bool)> frame, std::function<void()> finish, bool unpaced) {
    runningFrame = std::move(frame);
    runningFinish = std::move(finish);
    runningUnpaced = unpaced;
    // 0 frames per second: one call per animation frame. The last argument unwinds the caller's
    // call so that main returns to the browser: its stack is released, its locals never destroyed.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
}

bool MainLoop::PacedByPlatform() {
    return true;
}

bool MainLoop::ShowsFramesBeforeRun() {
    return false;
}

#else

void MainLoop::Run(std::function<bool(bool)> frame, std::function<void()> finish, bool) {
    while (frame(true)) {
    }
    finish();
}

bool MainLoop::PacedByPlatform() {
    return false;
}

bool MainLoop::ShowsFramesBeforeRun() {
    return true;
}

#endif
