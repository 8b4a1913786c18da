// The least a start can cost on this platform: SDL opens the same window the game opens (hidden,
// SDL's offscreen driver when headless, 720x1280, the same GL ES 3.0 attributes), clears it and
// presents one frame, then exits. bench/figures.sh runs it beside the game to give the game's start
// and memory as a ratio to, and an amount above, this floor.
//
// Prints, when the frame is presented, the wall-clock time in nanoseconds since the epoch:
//   presented_at_ns 1766500000123456789
//
//   BareContext [--headless]

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/app/GlContextRequest.h"

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "BareContext: SDL video init failed: %s\n", SDL_GetError());
        return 1;
    }
    RequestGameGlContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window =
        SDL_CreateWindow("BareContext", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, flags);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "BareContext: no GL ES 3.0 context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Presenting as the game does: offscreen it waits for the frame, in a window it swaps.
    if (headless)
        glFinish();
    else
        SDL_GL_SwapWindow(window);
    const auto presented = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "presented_at_ns %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(presented).count()));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
