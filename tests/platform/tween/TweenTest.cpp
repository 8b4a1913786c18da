/*
 * Checks how tweens change values over time and how they end. Many tests tween the fixture's float
 * through a getter and a setter, move time on with FrameLoop and compare the value with one worked
 * out by hand; others do the same with a Transform. They cover easing, delay, completion
 * callbacks, killing, targets that are destroyed, and tweens that share a property. A second group
 * runs tweens on physics steps, where the result must not depend on the frame time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

/// An angle in (-180, 180].
float Signed(float degrees) {
    // Takes off one turn at most: 350 becomes -10, while 180 stays. Angles near zero then compare
    // as neighbours instead of as 359.9 and 0.1.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class Tweens : public ::testing::Test {
protected:
    FreshEngine engine_;

    // Tweens value from wherever it stands to the given end. Without a target the tween belongs to
    // owner, so KillTweens on owner reaches it.
    Tween FloatTween(float to, float duration, const Object* target = nullptr) {
        return TweenFloat(
            target ? target : owner, [this] { return value; }, [this](float v) { value = v; }, to, duration);
    }

    float value = 0.0f;
    Scene scene;
    FrameLoop loop{scene};
    GameObject* owner = scene.CreateGameObject("Owner");
};

TEST_F(Tweens, EveryEasePinsItsEndsAndHasItsShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Reference values of the classic curves at a quarter or at half way.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119692f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    // InOutBounce must be the last ease for this to work. Its number plus one is the number of
    // eases, so a new one put before it fails here until the table has a row for it: one Linear
    // and ten families of three make 31.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(Ease::InOutBounce) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);

        value = 3.0f;
        FloatTween(7.0f, 0.5f).SetEase(c.ease);
        // 31 frames are 0.517 s, one frame more than the tween's 0.5 s needs, so rounding in the
        // frame sum cannot leave it unfinished. The value must then be exactly 7, with no
        // tolerance.
        loop.Frames(31, 1.0f / 60.0f);
        EXPECT_EQ(value, 7.0f);
    }
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
    FloatTween(1.0f, 1.0f);
    loop.Frames(4, 0.125f);
    // Half of the time is gone: OutQuad gives 1 - 0.5 * 0.5 = 0.75, where Linear would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
    FloatTween(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    loop.Frame(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 5.0f;  // moved by someone else while the tween waits

    // The first of these frames ends the delay at 0.5 s, the other two bring the tween to half of
    // its 1 s: from 5 to 10 that is 7.5. A start value read at creation would give 5.
    loop.Frames(3, 0.25f);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(Tweens, OnCompleteRunsOnceAfterTheFinalValueIsWritten) {
    std::vector<float> seen;
    Tween tween = FloatTween(2.0f, 0.3f).OnComplete([&] { seen.push_back(value); });
    // The 1.5 s run goes far beyond the 0.3 s tween, so a callback that repeated would show up as
    // a second entry. The entry 2 also proves that the end value was written before the call.
    loop.Frames(30, 0.05f);

    EXPECT_EQ(seen, std::vector<float>{2.0f});
    EXPECT_FALSE(tween.IsActive());
    // The handle of an ended tween is inert.
    tween.SetEase(Ease::InBack).OnComplete([&] { seen.push_back(-1.0f); }).Kill(true);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(TweenEngine::Of(scene).activeCount(), 0u);
}

TEST_F(Tweens, KillEitherJumpsToTheEndWithTheCallbackOrStopsWhereItIs) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        value = 0.0f;
        int calls = 0;
        Tween tween = FloatTween(8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
        loop.Frames(2, 0.25f);
        ASSERT_NEAR(value, 4.0f, 1e-4f);

        // Half way from 0 to 8 the value is 4. The checks come straight after this call, so the
        // jump to 8 and the callback must happen inside it; the frames that follow must change
        // nothing more.
        tween.Kill(complete);

        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(value, complete ? 8.0f : 4.0f);
        EXPECT_EQ(calls, complete ? 1 : 0);
        loop.Frames(4, 0.25f);
        EXPECT_EQ(value, complete ? 8.0f : 4.0f);
        EXPECT_EQ(calls, complete ? 1 : 0);
    }
}

TEST_F(Tweens, RotationTurnsTheShortWayRound) {
    Transform* t = owner->transform();
    t->SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    TweenLocalRotate(t, {0.0f, 0.0f, 10.0f}, 1.0f).SetEase(Ease::Linear);

    for (int frame = 1; frame <= 10; ++frame) {
        loop.Frame(0.1f);
        const float z = Signed(t->localEulerAngles().z);
        // From 350 to 10 is 20 degrees forward, 2 for each frame: -8, -6 and so on through 0 at
        // frame 5. The long way would be 340 degrees back.
        EXPECT_NEAR(z, -10.0f + 2.0f * frame, 1e-2f) << "frame " << frame;
    }
    EXPECT_NEAR(glm::dot(t->localRotation(), Rotation::Euler(0.0f, 0.0f, 10.0f)), 1.0f, 1e-6f);
}

TEST_F(Tweens, TweenDiesSilentlyWithItsTarget) {
    for (bool destroyParent : {false, true}) {
        SCOPED_TRACE(destroyParent);
        GameObject* parent = scene.CreateGameObject("Parent");
        GameObject* target = parent->CreateChild("Target");
        int writes = 0;
        bool completed = false;
        Tween move = TweenLocalMove(target->transform(), {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] {
            completed = true;
        });
        TweenFloat(
            target, [] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f)
            .OnComplete([&] { completed = true; });
        loop.Frame(0.1f);
        ASSERT_EQ(writes, 1);

        // Both tweens have used 0.1 s of 1 s. The 2 s that follow would finish them, so a further
        // write or callback would come from a tween that outlived its target, whether that died
        // itself or with its parent.
        Destroy(destroyParent ? parent : target);
        loop.Frames(20, 0.1f);

        EXPECT_EQ(writes, 1);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(move.IsActive());
        EXPECT_EQ(TweenEngine::Of(scene).activeCount(), 0u);
        if (!destroyParent) Destroy(parent);
        loop.Frame(0.1f);
    }
}

TEST_F(Tweens, UnscaledTweenRunsAtTimeScaleZero) {
    float unscaledValue = 0.0f;
    FloatTween(1.0f, 0.5f);
    TweenFloat(
        owner, [&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 0.5f)
        .SetUpdateUnscaled();
    Time::timeScale = 0.0f;

    loop.Frames(10, 0.1f);

    EXPECT_EQ(unscaledValue, 1.0f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(Tweens, LaterTweenOfAPropertyWritesLastWhileBothRun) {
    Tween earlier = FloatTween(-10.0f, 2.0f).SetEase(Ease::Linear);
    FloatTween(10.0f, 1.0f).SetEase(Ease::Linear);

    // After 0.5 s the earlier tween writes -2.5, yet the value must be positive because the later
    // one writes after it in the same frame.
    loop.Frames(2, 0.25f);
    EXPECT_GT(value, 0.0f);
    loop.Frames(2, 0.25f);
    EXPECT_EQ(value, 10.0f);  // the earlier one wrote -5 first in that frame
    EXPECT_TRUE(earlier.IsActive());
    // At 1.25 s of 2 s the earlier tween, now alone, writes -6.25.
    loop.Frame(0.25f);
    EXPECT_LT(value, 10.0f);  // then the earlier one goes on alone
}

TEST_F(Tweens, TweenCreatedInACallbackStartsWithTheNextFrame) {
    bool secondDone = false;
    FloatTween(1.0f, 0.1f).OnComplete([&] {
        TweenFloat(
            nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 0.0f)
            .OnComplete([&] { secondDone = true; });
    });

    // The second tween has no length, so it would end in the very frame that created it if it were
    // advanced there. secondDone staying false after this frame shows that it is not.
    loop.Frame(0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(secondDone);
    loop.Frame(0.1f);
    EXPECT_TRUE(secondDone);
}

TEST_F(Tweens, TransformTweensLandOnTheirProperty) {
    struct Case {
        const char* name;
        std::function<void(Transform*)> start;
        std::function<void(Transform*)> check;
    };
    // The tweened object sits at local (1, 2, 3) under a parent at x=5, so world and local differ.
    const Case cases[] = {
        {"TweenMove",
         [](Transform* t) {
             TweenMove(t, {0, 0, 0}, 0.2f);
         },
         [](Transform* t) {
             ExpectNear(t->position(), {0, 0, 0});
         }},
        {"TweenLocalMove",
         [](Transform* t) {
             TweenLocalMove(t, {0, 0, 0}, 0.2f);
         },
         [](Transform* t) {
             ExpectNear(t->position(), {5, 0, 0});
         }},
        {"TweenMoveX", [](Transform* t) { TweenMoveX(t, 3, 0.2f); },
         [](Transform* t) {
             // World x 3 under a parent at x=5 is local x 3 - 5 = -2; a tween that took 3 as local
             // would leave 3 here.
             ExpectNear(t->localPosition(), {-2, 2, 3});
         }},
        {"TweenMoveY", [](Transform* t) { TweenMoveY(t, 7, 0.2f); },
         [](Transform* t) {
             ExpectNear(t->position(), {6, 7, 3});
         }},
        {"TweenMoveZ", [](Transform* t) { TweenMoveZ(t, -1, 0.2f); },
         [](Transform* t) {
             ExpectNear(t->position(), {6, 2, -1});
         }},
        {"TweenLocalMoveX", [](Transform* t) { TweenLocalMoveX(t, 3, 0.2f); },
         [](Transform* t) {
             ExpectNear(t->position(), {8, 2, 3});
         }},
        {"TweenLocalMoveY", [](Transform* t) { TweenLocalMoveY(t, 7, 0.2f); },
         [](Transform* t) {
             ExpectNear(t->localPosition(), {1, 7, 3});
         }},
        {"TweenLocalMoveZ", [](Transform* t) { TweenLocalMoveZ(t, -1, 0.2f); },
         [](Transform* t) {
             ExpectNear(t->localPosition(), {1, 2, -1});
         }},
        {"TweenScale", [](Transform* t) { TweenScale(t, 3.0f, 0.2f); },
         [](Transform* t) {
             ExpectNear(t->localScale(), {3, 3, 3});
         }},
        {"TweenScaleVector",
         [](Transform* t) {
             TweenScale(t, {1, 2, 3}, 0.2f);
         },
         [](Transform* t) {
             ExpectNear(t->localScale(), {1, 2, 3});
         }},
        {"TweenRotate",
         [](Transform* t) {
             TweenRotate(t, {0, 0, 90}, 0.2f);
         },
         [](Transform* t) { ExpectNear(t->rotation() * Vec3::Right, Vec3::Up); }},
        {"TweenLocalRotateQuaternion",
         [](Transform* t) { TweenLocalRotateQuaternion(t, Rotation::Euler(0, 90, 0), 0.2f); },
         [](Transform* t) { ExpectNear(t->rotation() * Vec3::Forward, Vec3::Right); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = scene.CreateGameObject("Parent")->transform();
        parent->SetPosition({5, 0, 0});
        Transform* t = scene.CreateGameObject("Moved", parent)->transform();
        t->SetLocalPosition({1, 2, 3});

        c.start(t);
        // 0.25 s, longer than the 0.2 s tweens, so each check sees the end state.
        loop.Frames(5, 0.05f);

        c.check(t);
        Destroy(parent->gameObject());
        loop.Frame(0.05f);
    }
}

TEST_F(Tweens, KillTweensEndsTheTweensOfOneTarget) {
    GameObject* other = scene.CreateGameObject("Other");
    float otherValue = 0.0f;
    int calls = 0;
    FloatTween(1.0f, 1.0f).OnComplete([&] { ++calls; });
    TweenFloat(
        other, [&] { return otherValue; }, [&](float v) { otherValue = v; }, 1.0f, 1.0f);

    // No frame has run yet, so the end value and the callback must come from this call itself,
    // while the tween of the other target stays active.
    KillTweens(owner, true);

    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TweenEngine::Of(scene).activeCount(), 1u);
    loop.Frames(2, 0.1f);
    EXPECT_GT(otherValue, 0.0f);
}

}  // namespace

namespace {

class FixedStepTweens : public Tweens, public ::testing::WithParamInterface<float> {};

/// Notes the physics step on which a value first reaches its target.
class StepWatcher : public Component {
public:
    const float* value = nullptr;
    long reachedAt = 0;
    void FixedUpdate() override {
        // 0 means not reached yet, which keeps the first step only. The exact comparison works
        // because a finished tween leaves exactly its end value, not a rounded one.
        if (reachedAt == 0 && *value == 1.0f) reachedAt = Time::fixedStepCount;
    }
};

}  // namespace

TEST_P(FixedStepTweens, AdvanceAndCompleteOnThePhysicsStepsAtAnyFrameTime) {
    auto* watcher = owner->AddComponent<StepWatcher>();
    watcher->value = &value;
    long completedAt = 0;
    FloatTween(1.0f, 0.29f).SetUpdateFixed().OnComplete([&completedAt] {
        completedAt = Time::fixedStepCount;
    });
    loop.Frames(static_cast<int>(0.4f / GetParam()) + 2, GetParam());
    // 0.29 s ends within the 15th step of 0.02 s; that step's FixedUpdates already see the end value.
    EXPECT_EQ(completedAt, 15);
    // Equal numbers mean that in a physics step the tween moves before the component's
    // FixedUpdate; the other order would give 16 here.
    EXPECT_EQ(watcher->reachedAt, 15);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepTweens,
                         ::testing::Values(1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.13f));
