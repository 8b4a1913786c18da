/*
 * Makes a GL ES 3.0 context that draws into an offscreen pbuffer, without a display server, using
 * an EGL library loaded at run time. Create fills the object step by step; any failure returns
 * nullptr with a one-line error, and the destructor then undoes the part already built. The Api
 * table lives as long as the object because the destructor calls through it. On success the
 * context is already current on the calling thread.
 */
#include "platform/app/HostEglSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <spdlog/fmt/fmt.h>

// EGL entry points looked up at run time, so a machine lacking the library gets an error from
// Create.
struct HostEglSurface::Api {
    void* library = nullptr;
    PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
    PFNEGLINITIALIZEPROC initialize = nullptr;
    PFNEGLBINDAPIPROC bindApi = nullptr;
    PFNEGLCHOOSECONFIGPROC chooseConfig = nullptr;
    PFNEGLCREATEPBUFFERSURFACEPROC createPbufferSurface = nullptr;
    PFNEGLCREATECONTEXTPROC createContext = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
    PFNEGLDESTROYSURFACEPROC destroySurface = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
    PFNEGLTERMINATEPROC terminate = nullptr;
    PFNEGLGETERRORPROC getError = nullptr;

    // The function pointers are dead once the library is unloaded. HostEglSurface's destructor
    // body runs before its members are destroyed, so its EGL calls still come first.
    ~Api() {
        if (library) SDL_UnloadObject(library);
    }

    // Needs getProcAddress to be set already; false means that the library does not offer the
    // function.
    template <class Fn>
    bool Load(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(getProcAddress(name));
        return fn != nullptr;
    }
};

std::unique_ptr<HostEglSurface> HostEglSurface::Create(int width, int height, std::string& error) {
    std::unique_ptr<HostEglSurface> host(new HostEglSurface());
    host->api_ = std::make_unique<Api>();
    Api& egl = *host->api_;
    egl.library = SDL_LoadObject("libEGL.so.1");
    if (!egl.library) {
        error = fmt::format("EGL: cannot load libEGL.so.1 ({})", SDL_GetError());
        return nullptr;
    }
    // Only this function is taken from the library by symbol; the rest are looked up through it.
    // The chain below stops at the first failure, so a null getProcAddress is never called.
    egl.getProcAddress =
        reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(SDL_LoadFunction(egl.library, "eglGetProcAddress"));
    if (!egl.getProcAddress || !egl.Load(egl.getPlatformDisplay, "eglGetPlatformDisplayEXT") ||
        !egl.Load(egl.initialize, "eglInitialize") || !egl.Load(egl.bindApi, "eglBindAPI") ||
        !egl.Load(egl.chooseConfig, "eglChooseConfig") ||
        !egl.Load(egl.createPbufferSurface, "eglCreatePbufferSurface") ||
        !egl.Load(egl.createContext, "eglCreateContext") || !egl.Load(egl.makeCurrent, "eglMakeCurrent") ||
        !egl.Load(egl.destroySurface, "eglDestroySurface") ||
        !egl.Load(egl.destroyContext, "eglDestroyContext") || !egl.Load(egl.terminate, "eglTerminate") ||
        !egl.Load(egl.getError, "eglGetError")) {
        error = "EGL: libEGL lacks the functions a surfaceless context needs";
        return nullptr;
    }

    // The default display is the null native display (written as nullptr: some EGL headers make
    // EGL_DEFAULT_DISPLAY an int).
    EGLDisplay display = egl.getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLint major = 0, minor = 0;
    // On failure display_ has not been set yet, so the destructor makes no EGL calls.
    if (display == EGL_NO_DISPLAY || !egl.initialize(display, &major, &minor)) {
        error = fmt::format("EGL: no surfaceless display (error 0x{:x})", egl.getError());
        return nullptr;
    }
    // From here on, every early return terminates the display through the destructor.
    host->display_ = display;
    // EGL creates contexts for the API bound to the calling thread, so this comes before
    // createContext.
    egl.bindApi(EGL_OPENGL_ES_API);
    // Name and value pairs closed by EGL_NONE. The colour and depth sizes are minimums, so the
    // chosen config may have more bits.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed and still match nothing, so the count is checked as well.
    if (!egl.chooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) {
        error = "EGL: no RGBA8 + depth pbuffer config for GL ES 3";
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    host->surface_ = egl.createPbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    host->context_ = egl.createContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Surface, context and making them current share one check; if only one of the two was
    // created, the destructor frees just that one.
    if (host->surface_ == EGL_NO_SURFACE || host->context_ == EGL_NO_CONTEXT ||
        !egl.makeCurrent(display, host->surface_, host->surface_, host->context_)) {
        error = fmt::format("EGL: cannot make a {}x{} GL ES 3.0 pbuffer context (error 0x{:x})", width,
                            height, egl.getError());
        return nullptr;
    }
    // Host reads these as the drawable size, having no window to ask.
    host->width_ = width;
    host->height_ = height;
    return host;
}

HostEglSurface::~HostEglSurface() {
    // Without a display nothing was created in EGL, and there is nothing to undo.
    if (!api_ || !display_) return;
    Api& egl = *api_;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // from the thread first.
    egl.makeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) egl.destroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) egl.destroySurface(display_, surface_);
    egl.terminate(display_);
}
