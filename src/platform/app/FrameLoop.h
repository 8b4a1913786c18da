#pragma once
// One engine frame, always in this order:
//  1. input events queued since the last frame are applied and routed to the UI
//  2. frame time is sampled (real time clamped, scaled by timeScale)
//  3. physics steps while the scaled-time accumulator holds one:
//     FixedUpdate on all, then the physics step with its trigger contacts; the time left over
//     is Time::sinceFixedStep
//  4. pending Starts, then Update on all active enabled components
//  5. timed sequences resume
//  6. tweens advance
//  7. LateUpdate on all
//  8. render
//  9. objects destroyed this frame are freed, a scene load in flight advances (or replaces the
//     scene's objects), then end-of-frame work (saving)
// Tests drive frames through Frame() exactly as the game does.

#include <functional>

class Scene;

class FrameLoop {
public:
    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    /// Runs one frame that took `realSeconds` of real time.
    void Frame(float realSeconds);
    /// Runs `count` frames of `realSeconds` each.
    void Frames(int count, float realSeconds);

    /// Right after input is applied: the UI routes the pointer before the game reads it.
    std::function<void()> routeInput;
    /// One physics step of the given length (steps bodies, then reports triggers).
    std::function<void(float)> physicsStep;
    /// Draws the frame (3D, then UI) and presents it.
    std::function<void()> render;
    /// After the destruction of marked objects: coalesced saves and the like.
    std::function<void()> endOfFrame;

private:
    void RunPhysics();

    Scene& scene_;
    double fixedAccumulator_ = 0.0;
};
