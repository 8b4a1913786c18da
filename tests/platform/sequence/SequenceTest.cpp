/*
 * Checks when sequences, the engine's coroutines, take their steps and when they end. The small
 * coroutines at the top record what they see, such as a frame number, a step count or a finished
 * flag, through pointers into the running test. A test starts them on a component with
 * StartSequence, moves time on with FrameLoop and then reads those records. The first group covers
 * frame and second waits, nesting, stopping and owners that go away; the second covers waits
 * counted in physics steps.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"

namespace {

class SequenceHost : public Component {};

/// Starts a sequence from inside its first Update.
class UpdateStarter : public Component {
public:
    std::function<Sequence()> make;
    void Update() override {
        // make is emptied before it is called, so later Updates do nothing. The function holds
        // references to the locals of one loop pass in the test, and this component stays on the
        // object after that pass.
        if (make) StartSequence(this, std::exchange(make, nullptr)());
    }
};

/// Lives in a coroutine frame; says when the frame is destroyed.
struct Guard {
    explicit Guard(bool* gone) : gone(gone) {}
    Guard(const Guard&) = delete;
    ~Guard() { *gone = true; }
    bool* gone;
};

Sequence CountFrames(int* steps, bool* guardGone) {
    // The guard is made when the body first runs, not when CountFrames is called. The flag
    // therefore tells a sequence that began and was destroyed from one that never began.
    Guard guard(guardGone);
    while (true) {
        ++*steps;
        co_await NextFrame();
    }
}

enum class ZeroWait { NextFrame, Scaled, Real };

SequenceAwaiter MakeZeroWait(ZeroWait kind) {
    switch (kind) {
        case ZeroWait::NextFrame:
            return NextFrame();
        case ZeroWait::Scaled:
            return WaitSeconds(0.0f);
        case ZeroWait::Real:
            return WaitRealSeconds(0.0f);
    }
    return NextFrame();
}

Sequence WaitOnce(ZeroWait kind, long* startedAt, long* resumedAt) {
    *startedAt = Time::frameCount;
    co_await MakeZeroWait(kind);
    *resumedAt = Time::frameCount;
}

Sequence WaitThenMark(bool realTime, float seconds, bool* done) {
    if (realTime) {
        co_await WaitRealSeconds(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    *done = true;
}

Sequence Child(int frames, std::vector<std::string>* log) {
    log->push_back("child begins@" + std::to_string(Time::frameCount));
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    log->push_back("child ends@" + std::to_string(Time::frameCount));
}

Sequence Parent(int childFrames, std::vector<std::string>* log) {
    log->push_back("parent begins@" + std::to_string(Time::frameCount));
    co_await Child(childFrames, log);
    log->push_back("parent resumes@" + std::to_string(Time::frameCount));
}

Sequence AwaitHandle(SequenceHandle other, long* resumedAt) {
    co_await other;
    *resumedAt = Time::frameCount;
}

class Sequences : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the engine state is set up
    // before the scene and outlasts it.
    FreshEngine engine_;

    // Declared before the scene: sequences still running when the test ends write here
    // while the scene is torn down.
    int steps = 0;
    bool guardGone = false;
    int otherSteps = 0;
    bool otherGone = false;
    Scene scene;
    FrameLoop loop{scene};
    GameObject* object = scene.CreateGameObject("Host");
    SequenceHost* host = object->AddComponent<SequenceHost>();
};

TEST_F(Sequences, FirstStepRunsInsideStartSequence) {
    const SequenceHandle handle = StartSequence(host, CountFrames(&steps, &guardGone));

    EXPECT_TRUE(handle);
    EXPECT_EQ(steps, 1);
    loop.Frames(3, 0.01f);
    EXPECT_EQ(steps, 4);
}

TEST_F(Sequences, ZeroWaitLastsExactlyOneFrame) {
    for (ZeroWait kind : {ZeroWait::NextFrame, ZeroWait::Scaled, ZeroWait::Real}) {
        for (bool fromUpdate : {false, true}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(kind) << (fromUpdate ? " in Update" : ""));
            long startedAt = -1;
            long resumedAt = -1;
            if (fromUpdate) {
                object->AddComponent<UpdateStarter>()->make = [&] {
                    return WaitOnce(kind, &startedAt, &resumedAt);
                };
            } else {
                StartSequence(host, WaitOnce(kind, &startedAt, &resumedAt));
            }
            // Outside Update the wait begins before the first frame; in Update it begins during a
            // frame. Three frames leave room for both, and the gap must be one frame either way.
            loop.Frames(3, 0.01f);
            ASSERT_GE(startedAt, 0);
            EXPECT_EQ(resumedAt, startedAt + 1);
        }
    }
}

TEST_F(Sequences, ScaledWaitsStopAtTimeScaleZeroWhileRealWaitsGoOn) {
    bool scaledDone = false;
    bool realDone = false;
    StartSequence(host, WaitThenMark(false, 0.5f, &scaledDone));
    StartSequence(host, WaitThenMark(true, 0.5f, &realDone));

    Time::timeScale = 0.0f;
    // 40 frames of 1/60 s are 0.67 s, past the 0.5 s wait in real time, while scaled time has not
    // moved.
    loop.Frames(40, 1.0f / 60.0f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);

    Time::timeScale = 1.0f;
    // 25 frames add 0.42 s of scaled time, short of 0.5 s; the ten after them bring it to 0.58 s.
    // Had the frozen frames counted, the wait would be over here.
    loop.Frames(25, 1.0f / 60.0f);
    EXPECT_FALSE(scaledDone);
    loop.Frames(10, 1.0f / 60.0f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Sequences, SequenceEndsWithItsOwnersDestructionOrDeactivation) {
    enum class End { DestroyObject, DestroyComponent, DeactivateObject, DeactivateParent };
    for (End end :
         {End::DestroyObject, End::DestroyComponent, End::DeactivateObject, End::DeactivateParent}) {
        SCOPED_TRACE(static_cast<int>(end));
        GameObject* parent = scene.CreateGameObject("Parent");
        GameObject* owner = parent->CreateChild("Owner");
        auto* component = owner->AddComponent<SequenceHost>();
        steps = 0;
        guardGone = false;
        StartSequence(component, CountFrames(&steps, &guardGone));
        loop.Frame(0.01f);
        // One step from the start and one from the frame. The count must still be 2 after the
        // owner is gone.
        ASSERT_EQ(steps, 2);

        switch (end) {
            case End::DestroyObject:
                Destroy(owner);
                break;
            case End::DestroyComponent:
                Destroy(component);
                break;
            case End::DeactivateObject:
                owner->SetActive(false);
                break;
            case End::DeactivateParent:
                parent->SetActive(false);
                break;
        }
        loop.Frames(2, 0.01f);

        EXPECT_EQ(steps, 2);
        EXPECT_TRUE(guardGone);
        EXPECT_EQ(SequenceRunner::Of(scene).runningCount(), 0u);
        Destroy(parent);
        loop.Frame(0.01f);
    }
}

TEST_F(Sequences, StopSequenceEndsOnlyThatSequenceAtOnce) {
    const SequenceHandle stopped = StartSequence(host, CountFrames(&steps, &guardGone));
    StartSequence(host, CountFrames(&otherSteps, &otherGone));
    loop.Frame(0.01f);

    // The guard is checked with no frame in between, so the coroutine frame must be destroyed
    // inside this call. The other sequence reaches 1 + 1 + 2 = 4 steps.
    StopSequence(host, stopped);

    EXPECT_TRUE(guardGone);
    EXPECT_FALSE(SequenceRunner::Of(scene).IsRunning(stopped));
    loop.Frames(2, 0.01f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(otherSteps, 4);
    EXPECT_FALSE(otherGone);
}

TEST_F(Sequences, AwaitingANestedSequenceResumesInTheFrameItEnds) {
    for (int childFrames : {0, 1, 3}) {
        SCOPED_TRACE(childFrames);
        // Puts the frame count back to 0, so that the numbers in the expected log are exact. With
        // childFrames 3 the child ends at frame 3 and the parent must resume at 3, not 4; with 0
        // the whole log is written inside StartSequence.
        EngineContext::Get().Reset();
        std::vector<std::string> log;
        StartSequence(host, Parent(childFrames, &log));
        loop.Frames(childFrames + 2, 0.01f);

        const std::string end = fmt::format("@{}", childFrames);
        EXPECT_EQ(log, (std::vector<std::string>{"parent begins@0", "child begins@0", "child ends" + end,
                                                 "parent resumes" + end}));
    }
}

TEST_F(Sequences, AwaitingAHandleWaitsUntilThatSequenceEnds) {
    std::vector<std::string> log;
    long resumedAt = -1;
    const SequenceHandle child = StartSequence(host, Child(3, &log));
    StartSequence(host, AwaitHandle(child, &resumedAt));
    long finishedAt = -1;
    StartSequence(host, AwaitHandle(SequenceHandle{}, &finishedAt));

    EXPECT_EQ(finishedAt, 0);  // an empty handle does not wait
    loop.Frames(2, 0.01f);
    EXPECT_EQ(resumedAt, -1);
    // The child ends in frame 3, the first of these two, and the waiter resumes there.
    loop.Frames(2, 0.01f);
    EXPECT_EQ(resumedAt, 3);
}

TEST_F(Sequences, StartSequenceOnAnInactiveObjectIsRefused) {
    object->SetActive(false);

    const SequenceHandle handle = StartSequence(host, CountFrames(&steps, &guardGone));

    EXPECT_FALSE(handle);
    object->SetActive(true);
    loop.Frames(2, 0.01f);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(guardGone);  // the body never began
    EXPECT_EQ(SequenceRunner::Of(scene).runningCount(), 0u);
}

}  // namespace

namespace {

struct StepWait {
    long startedAt = 0;
    long resumedAt = 0;
    bool insideStep = false;
};

Sequence WaitFixedThenMark(float seconds, StepWait* wait) {
    wait->startedAt = Time::fixedStepCount;
    co_await WaitFixedSeconds(seconds);
    wait->resumedAt = Time::fixedStepCount;
    wait->insideStep = Time::inFixedTimeStep;
}

class FixedStepWaits : public Sequences, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(FixedStepWaits, ResumeInsideTheSamePhysicsStepAtAnyFrameTime) {
    // 0.5 s is 25 steps of 0.02 s however the frames fall; a frame-timed wait of 0.13 s frames
    // would only end in the frame after step 26.
    const std::pair<float, long> cases[] = {{0.5f, 25}, {0.001f, 1}, {0.0f, 1}, {0.05f, 3}};
    for (auto [seconds, steps] : cases) {
        SCOPED_TRACE(seconds);
        StepWait wait;
        StartSequence(host, WaitFixedThenMark(seconds, &wait));
        // Enough frames for the wait plus a margin. At 1/144 s a zero wait gets three frames,
        // 0.0208 s, just over the one step of 0.02 s that it needs.
        loop.Frames(static_cast<int>(seconds / GetParam()) + 3, GetParam());
        // Only the difference counts, since the step count runs on from case to case. A wait is
        // rounded up to whole steps: 0.05 s is 2.5 steps and so takes 3.
        EXPECT_EQ(wait.resumedAt - wait.startedAt, steps);
        EXPECT_TRUE(wait.insideStep);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepWaits,
                         ::testing::Values(1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.13f));

TEST_F(Sequences, FixedStepWaitIsFrozenWithThePhysicsAtTimeScaleZero) {
    StepWait wait;
    StartSequence(host, WaitFixedThenMark(0.04f, &wait));
    Time::timeScale = 0.0f;
    // Ten frames of 0.02 s would hold far more than the two steps wanted, but none may count at
    // time scale 0.
    loop.Frames(10, 0.02f);
    EXPECT_EQ(wait.resumedAt, 0);
    Time::timeScale = 1.0f;
    loop.Frames(2, 0.02f);
    EXPECT_EQ(wait.resumedAt - wait.startedAt, 2);
}
