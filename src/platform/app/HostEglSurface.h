#pragma once
// A headless GL ES 3.0 context made directly with EGL (Mesa's surfaceless platform and a
// pbuffer), for when SDL's offscreen video driver cannot make one. libEGL is loaded at run
// time, so machines with a working SDL driver never need it.

#include <memory>
#include <string>

class HostEglSurface {
public:
    ~HostEglSurface();
    /// A current context rendering into a `width` x `height` pbuffer, or null + `error`.
    static std::unique_ptr<HostEglSurface> Create(int width, int height, std::string& error);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Api;
    HostEglSurface() = default;

    std::unique_ptr<Api> api_;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
