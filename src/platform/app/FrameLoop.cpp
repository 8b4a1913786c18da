/*
 * Drives one engine frame from a length of real time, calling the scene, the sequences, the tweens
 * and the scene loader in a fixed order with optional hooks between them. Physics runs in whole
 * fixed steps and carries the unused time over to the next frame.
 */
#include "platform/app/FrameLoop.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"

void FrameLoop::Frame(float realSeconds) {
    Input::BeginFrame();
    if (routeInput) routeInput();
    Time::BeginFrame(realSeconds);
    RunPhysics();
    scene_.RunPendingStarts();
    scene_.UpdateAll();
    SequenceRunner::Of(scene_).ResumeAll();
    TweenEngine::Of(scene_).Advance(Time::deltaTime, Time::unscaledDeltaTime);
    scene_.LateUpdateAll();
    if (render) render();
    scene_.DestroyMarked();
    SceneLoader::Of(scene_).Tick();
    if (endOfFrame) endOfFrame();
}

void FrameLoop::Frames(int count, float realSeconds) {
    for (int i = 0; i < count; ++i)
        Frame(realSeconds);
}

void FrameLoop::RunPhysics() {
    // Components created since the last frame start before their first FixedUpdate.
    scene_.RunPendingStarts();
    fixedAccumulator_ += Time::deltaTime;
    const float step = Time::fixedDeltaTime;
    const float frameDelta = Time::deltaTime;
    // A little slack keeps float rounding from dropping a step at exact multiples.
    while (fixedAccumulator_ + 1e-6 >= step) {
        fixedAccumulator_ -= step;
        Time::inFixedTimeStep = true;
        // Code run in a fixed step reads the step's length from Time::deltaTime; the frame's own
        // is put back after the loop.
        Time::deltaTime = step;
        scene_.FixedUpdateAll();
        if (physicsStep) physicsStep(step);
        Time::inFixedTimeStep = false;
    }
    Time::deltaTime = frameDelta;
    // The slack can leave the remainder a hair below zero, hence the clamp.
    Time::sinceFixedStep = static_cast<float>(std::max(fixedAccumulator_, 0.0));
}
