#pragma once
// An offscreen colour + depth framebuffer the scene is drawn into when it is drawn at a
// resolution other than the screen's, then scaled onto the screen with a linear blit.

class RenderTarget {
public:
    ~RenderTarget();
    /// Binds a framebuffer of exactly width x height, (re)making it when the size changed.
    /// False (and the screen stays bound) when the driver refuses it.
    bool Bind(int width, int height);
    /// Scales the image onto the default framebuffer (screenWidth x screenHeight) and binds that.
    void BlitToScreen(int screenWidth, int screenHeight);
    /// Forgets the GL names without deleting them (their context is gone).
    void Forget();

private:
    void Release();

    unsigned int framebuffer_ = 0;
    unsigned int color_ = 0;
    unsigned int depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};
