/*
 * Drives a FrameLoop over a Scene by hand, one Frame call at a time, and checks the order of the
 * steps within a frame and how many fixed steps it runs. For the order, components, a sequence, a
 * tween and the loop's hooks append to one shared log. For the fixed steps, a component keeps the
 * delta times it sees. The log is static and outlives a test, so the fixture clears it before and
 * after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

Sequence LogEveryFrame() {
    while (true) {
        Log().push_back("Sequence");
        co_await NextFrame();
    }
}

/// Logs its per-frame callbacks, and starts a sequence and a tween that log too.
class FrameRecorder : public Component {
public:
    void Start() override {
        StartSequence(this, LogEveryFrame());
        TweenFloat(
            this, [] { return 0.0f; }, [](float) { Log().push_back("Tween"); }, 1.0f, 100.0f);
        // Drops whatever starting the sequence and the tween may already have logged.
        Log().clear();
    }
    void FixedUpdate() override { Log().push_back("FixedUpdate"); }
    void Update() override {
        Log().push_back("Update");
        // The pointer is nulled as it is handed over, so a later Update does not destroy the same
        // object again.
        if (doomed) Destroy(std::exchange(doomed, nullptr));
    }
    void LateUpdate() override { Log().push_back("LateUpdate"); }

    GameObject* doomed = nullptr;
};

class DestroyRecorder : public Component {
public:
    void OnDestroy() override { Log().push_back("OnDestroy"); }
};

/// Keeps the frame's times as FixedUpdate and Update see them.
class TimeRecorder : public Component {
public:
    void FixedUpdate() override {
        fixedDeltas.push_back(Time::deltaTime);
        EXPECT_TRUE(Time::inFixedTimeStep);
    }
    void Update() override {
        updateDelta = Time::deltaTime;
        EXPECT_FALSE(Time::inFixedTimeStep);
    }

    std::vector<float> fixedDeltas;
    // No row expects a negative delta, so an Update that did not run shows up.
    float updateDelta = -1.0f;
};

class FrameLoopTest : public ::testing::Test {
protected:
    // Declared before the scene and the loop, so it is built first and destroyed last.
    FreshEngine engine_;

    void SetUp() override { Log().clear(); }
    void TearDown() override { Log().clear(); }

    Scene scene;
    FrameLoop loop{scene};
};

TEST_F(FrameLoopTest, OneFrameRunsItsStepsInTheEngineOrder) {
    auto* recorder = scene.CreateGameObject("Recorder")->AddComponent<FrameRecorder>();
    GameObject* doomed = scene.CreateGameObject("Doomed");
    doomed->AddComponent<DestroyRecorder>();
    loop.physicsStep = [](float) { Log().push_back("Physics"); };
    loop.render = [] { Log().push_back("Render"); };
    loop.endOfFrame = [] { Log().push_back("EndOfFrame"); };
    loop.Frame(0.01f);  // Start runs; no fixed step is due yet
    Log().clear();

    recorder->doomed = doomed;
    // The 0.01 s carried over plus 0.04 s make 0.05 s: two fixed steps of 0.02 s, each followed by
    // physics. OnDestroy is expected only after Render, although Update asks for the destruction.
    loop.Frame(0.04f);

    EXPECT_EQ(Log(), (std::vector<std::string>{"FixedUpdate", "Physics", "FixedUpdate", "Physics", "Update",
                                               "Sequence", "Tween", "LateUpdate", "Render", "OnDestroy",
                                               "EndOfFrame"}));
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTimeAndCarryTheRemainder) {
    auto* recorder = scene.CreateGameObject("Recorder")->AddComponent<TimeRecorder>();
    struct Case {
        float realSeconds;
        float timeScale;
        size_t steps;
    };
    // One run: the accumulator carries from row to row.
    const Case cases[] = {
        {0.05f, 1.0f, 2},   // 0.01 left over
        {0.05f, 1.0f, 3},   // 0.06: three steps, nothing left
        {0.01f, 1.0f, 0},   // 0.01
        {0.02f, 1.0f, 1},   // 0.03: one step, 0.01 left
        {0.04f, 0.5f, 1},   // 0.02 scaled
        {0.10f, 0.0f, 0},   // paused
        {1.00f, 1.0f, 17},  // clamped to 1/3 s: 0.3433
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.realSeconds << " x" << c.timeScale);
        Time::timeScale = c.timeScale;
        recorder->fixedDeltas.clear();

        loop.Frame(c.realSeconds);

        // Checks count and value at once: each fixed step sees the full fixedDeltaTime, even at
        // half time scale.
        EXPECT_EQ(recorder->fixedDeltas, std::vector<float>(c.steps, Time::fixedDeltaTime));
        // The clamp applies to real time, before scaling: 1.00 s becomes 0.3333 s, and 0.04 s at
        // half scale gives 0.02 s.
        EXPECT_FLOAT_EQ(recorder->updateDelta, std::min(c.realSeconds, 1.0f / 3.0f) * c.timeScale);
    }
}

}  // namespace
