#include "platform/app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

std::function<bool()> runningFrame;
std::function<void()> runningFinish;

void BrowserFrame() {
    if (runningFrame()) return;
    emscripten_cancel_main_loop();
    runningFinish();
}

}  // namespace

void MainLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
    runningFrame = std::move(frame);
    runningFinish = std::move(finish);
    // 0 frames per second: one frame per animation frame. The last argument unwinds the caller's
    // call so that main returns to the browser: its stack is released, its locals never destroyed.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
}

bool MainLoop::PacedByPlatform() {
    return true;
}

#else

void MainLoop::Run(std::function<bool()> frame, std::function<void()> finish) {
    while (frame()) {
    }
    finish();
}

bool MainLoop::PacedByPlatform() {
    return false;
}

#endif
