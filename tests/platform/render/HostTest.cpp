/*
 * Drives the host with synthetic SDL events and reads the outcome through Input, Screen and the
 * host's callbacks. In the pointer test, events are queued with Push, taken in by PumpEvents and
 * seen as a frame's input after Input::BeginFrame, in that order. Other tests cover pausing,
 * resizing, an interrupt, and the error texts of a failed screenshot and a refused window.
 */
#include <SDL.h>

#include <csignal>

#include "RenderTestScene.h"
#include "platform/core/Input.h"

using namespace render_test;

namespace {

class HostEvents : public RenderTest {
protected:
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on error, so anything but 1 fails here.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike the
    // pixel positions of Mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL made from a touch.
    static SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
};

}  // namespace

TEST_F(HostEvents, TouchAndMouseBecomePointerEventsFromTheBottomLeft) {
    // The first finger drives the pointer; a second finger and touch-made mouse clicks are ignored.
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 5, 5));
    host().PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_NEAR(Input::mousePosition().x, 0.25f * Width, 0.5f);
    // The y axis is flipped: a finger 0.25 down from the top reads as 0.75 of the height from the
    // bottom.
    EXPECT_NEAR(Input::mousePosition().y, 0.75f * Height, 0.5f);

    Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    host().PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp()) << "the ignored finger's release does not end the press";
    EXPECT_NEAR(Input::mousePosition().y, 0.5f * Height, 0.5f);

    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 36, 64));  // a real mouse, window units = pixels here
    host().PumpEvents();
    Input::BeginFrame();
    // The finger's release and the mouse's press arrive in the same pump, and the frame must
    // report both edges.
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_NEAR(Input::mousePosition().x, 36.0f, 0.5f);
    EXPECT_NEAR(Input::mousePosition().y, Height - 64.0f, 0.5f);
    // Ends the press, so the test leaves no button held in the static Input.
    Push(Mouse(SDL_MOUSEBUTTONUP, 0, 36, 64));
    host().PumpEvents();
}

TEST_F(HostEvents, FocusAndBackgroundingPauseOncePerChange) {
    std::vector<bool> pauses;
    int willEnterBackground = 0;
    host().onPause = [&](bool paused) { pauses.push_back(paused); };
    host().onWillEnterBackground = [&] { ++willEnterBackground; };
    SDL_Event willBackground{};
    willBackground.type = SDL_APP_WILLENTERBACKGROUND;
    Push(willBackground);
    EXPECT_EQ(willEnterBackground, 1) << "called from the event filter, before any pumping";
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    Push(background);
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    host().PumpEvents();
    // Four events give two calls: losing focus pauses, entering the background while already
    // paused adds nothing, and regaining focus resumes.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The callbacks capture this test's locals by reference, so they must be gone before those
    // locals are.
    host().onPause = nullptr;
    host().onWillEnterBackground = nullptr;
}

TEST_F(HostEvents, ResizingTheWindowUpdatesTheScreenSize) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 200, 300);
    host().PumpEvents();
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 300);
    // Puts back the size that the pointer test computes its expected positions from.
    SDL_SetWindowSize(window, Width, Height);
    host().PumpEvents();
    EXPECT_EQ(Screen::width, Width);
    EXPECT_EQ(Screen::height, Height);
}

TEST_F(HostEvents, InterruptSignalEndsThePump) {
    // std::raise returns only after the signal handler has run, so the very next pump must already
    // see the request. Under the default action SIGINT would end the test process instead.
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_FALSE(host().PumpEvents());
}

TEST_F(HostEvents, ScreenshotToAnUnwritablePlaceFailsWithTheReason) {
    std::string error;
    EXPECT_FALSE(host().SaveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

TEST(Host, RefusesAnEmptyWindowWithOneLine) {
    Host host;
    std::string error;
    HostOptions options;
    options.headless = true;
    options.width = 0;
    EXPECT_FALSE(host.Open(options, error));
    EXPECT_FALSE(host.IsOpen());
    EXPECT_NE(error.find("size"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}
