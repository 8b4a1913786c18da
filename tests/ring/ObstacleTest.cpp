/*
 * Checks how obstacles move, how they mark the ring parts they touch, and what a touch does to the
 * runner, during a combo and at an exit gate. Movement is stepped directly and trigger handlers
 * are called by hand with chosen colliders, so the results do not depend on objects really
 * meeting. The ring's two break lists link the pieces: an obstacle fills them, and a gate breaks
 * the ring from them when the runner passes outside a combo. With ComboActive set, the obstacle is
 * destroyed instead.
 */
#include "gameplay/ExitCollider.h"
#include "ring/Obstacle.h"
#include "ring/RingFixture.h"

namespace {

class ObstacleTest : public RingFixture {
protected:
    // `setUp` runs while the object is being made, so the fields are in place before the caller
    // gets the pointer.
    Obstacle* MakeObstacle(const std::function<void(Obstacle&, GameObject&)>& setUp) {
        Obstacle* obstacle = nullptr;
        MakeObject("Obstacle", nullptr, [&](GameObject& o) {
            obstacle = o.AddComponent<Obstacle>();
            setUp(*obstacle, o);
        });
        return obstacle;
    }
    /// Runs the movement step `frames` times with a fixed frame time.
    static void Move(Obstacle* obstacle, int frames, float dt) {
        // The movement step takes its time from this global, so it is set by hand instead of
        // running frames, and it keeps the value afterwards.
        Time::deltaTime = dt;
        for (int i = 0; i < frames; ++i)
            obstacle->SetObstacleMovement();
    }
    Collider* ColliderOf(GameObject* part) const { return part->GetComponent<Collider>(); }
};

}  // namespace

TEST_F(ObstacleTest, BackAndForthTurnsOneStepPastEachLimit) {
    StartGame();
    // A step is 1 x 5 x 0.1 = 0.5. Reaching a limit exactly does not turn the mover; it turns on
    // the step that has gone past, at 1.5 and -1.5.
    const struct {
        float startX;
        std::vector<float> xs;
    } cases[] = {
        // From inside the limits: up to just past 1, back to just below -1.
        {0.0f, {0.5f, 1.0f, 1.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -1.5f, -1.0f}},
        // Started beyond the upper limit it comes back first.
        {3.0f, {2.5f, 2.0f, 1.5f, 1.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        Obstacle* obstacle = MakeObstacle([&](Obstacle& o, GameObject& root) {
            o.OnlyMovement = true;
            o.MovementObject.Reset(root.CreateChild("Mover"));
            o.MovementObject->transform()->SetLocalPosition({c.startX, 0.0f, 0.0f});
            o.MovementWay = {1.0f, 0.0f, 0.0f};
            o.MinLimit = {-1.0f, 0.0f, 0.0f};
            o.MaxLimit = {1.0f, 0.0f, 0.0f};
            o.MovementSpeed = 5.0f;
        });
        std::vector<float> xs;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Move(obstacle, 1, 0.1f);
            // Rounded to hundredths so that float error does not spoil the exact comparison of the
            // lists.
            xs.push_back(std::round(obstacle->MovementObject->transform()->localPosition().x * 100.0f) /
                         100.0f);
        }
        EXPECT_EQ(xs, c.xs) << "from " << c.startX;
    }
}

TEST_F(ObstacleTest, SpinTurnsSteadilyByRateTimesSpeed) {
    StartGame();
    Obstacle* obstacle = MakeObstacle([](Obstacle& o, GameObject& root) {
        o.OnlyRotate = true;
        o.RotateObject.Reset(root.CreateChild("Blade"));
        o.RotateWay = {0.0f, 0.0f, 45.0f};
        o.RotateSpeed = 2.0f;
    });
    // 45 degrees x speed 2 x 10 steps of 0.05 s = 45 degrees.
    Move(obstacle, 10, 0.05f);
    EXPECT_NEAR(obstacle->RotateObject->transform()->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(ObstacleTest, SwingTurnsBackPastItsLimitsWhileTheHeadSpinsOneWay) {
    StartGame();
    Obstacle* obstacle = MakeObstacle([](Obstacle& o, GameObject& root) {
        o.PivotRotate = true;
        o.PivotRotateObject.Reset(root.CreateChild("Arm"));
        o.RotateGameObject.Reset(o.PivotRotateObject->CreateChild("Head"));
        o.RotateWayPivotObject = {0.0f, 0.0f, 10.0f};
        o.PivotRotateSpeed = 10.0f;
        o.SelfSpeed = 1.0f;
        o.zMinLimit = -45.0f;
        o.zMaxLimit = 45.0f;
    });
    // 10 degrees a step: the frame that reaches 50 turns back, and so does the one that reaches -50.
    std::vector<int> angles, directions;
    for (int i = 0; i < 20; ++i) {
        Move(obstacle, 1, 0.1f);
        float z = obstacle->PivotRotateObject->transform()->eulerAngles().z;
        // Angles read back from 0 to 360, so 350 is turned into -10 to match the signed list.
        if (z > 180.0f) z -= 360.0f;
        angles.push_back(static_cast<int>(std::round(z)));
        // Read after the step, so the change to -1 stands beside the angle 50 that caused it.
        directions.push_back(obstacle->RotateWayControl);
    }
    EXPECT_EQ(angles, (std::vector<int>{10,  20,  30,  40,  50,  40,  30,  20,  10,  0,
                                        -10, -20, -30, -40, -50, -40, -30, -20, -10, 0}));
    EXPECT_EQ(directions,
              (std::vector<int>{1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1}));
    // The head spun 20 x 1 degrees one way, on top of its arm's swing.
    EXPECT_NEAR(obstacle->RotateGameObject->transform()->localEulerAngles().z, 20.0f, 1e-3f);
}

TEST_F(ObstacleTest, AnObstacleMarksEachPartOnceOnItsHalfAndIgnoresOtherColliders) {
    StartGame();
    game->StartRun();
    ring->CollectObjects(3);
    Obstacle* obstacle = MakeObstacle([](Obstacle&, GameObject&) {});
    // The list keeps the order of touching, and the second touch of the part at 2 adds nothing.
    for (int index : {2, 0, 1, 2})
        obstacle->OnTriggerEnter(ColliderOf(ring->RightObjects[index]));
    obstacle->OnTriggerEnter(ColliderOf(ring->CurrentPivotGameObject));
    obstacle->OnTriggerEnter(runner->GetComponent<Collider>());
    EXPECT_EQ(
        ring->RightBreakObjects,
        (std::vector<Ref<GameObject>>{ring->RightObjects[2], ring->RightObjects[0], ring->RightObjects[1]}));
    EXPECT_EQ(ring->LeftBreakObjects, std::vector<Ref<GameObject>>{ring->CurrentPivotGameObject})
        << "the first pivot counts as a left part";
    EXPECT_TRUE(ring->RightObjects[1]->GetComponent<Circle>()->IsBreak);
    obstacle->IsEnabled = false;
    // The count of 1 below is still the pivot alone: a disabled obstacle marks nothing.
    obstacle->OnTriggerEnter(ColliderOf(ring->LeftObjects[0]));
    EXPECT_EQ(ring->LeftBreakObjects.size(), 1u);
}

TEST_F(ObstacleTest, DuringAComboAPartSmashesTheObstacleAndTheRunnerIsUntouchable) {
    StartGame();
    game->StartRun();
    Template* burst = MakeTemplate("Burst", [](GameObject&) {});
    ring->ComboParticlePrefab = burst;
    // The part has to be collected before the combo is switched on, since a pickup during a combo
    // adds none.
    ring->CollectObjects(1);
    Obstacle* obstacle =
        MakeObstacle([](Obstacle&, GameObject& root) { root.AddComponent<BoxCollider>()->isTrigger = true; });
    obstacle->transform()->SetPosition({1.0f, 2.0f, 30.0f});
    ring->ComboActive = true;
    // The runner touches first, while the obstacle still exists; the part's touch then destroys it
    // and leaves a burst under TrashTransform at its place.
    runner->OnTriggerEnter(obstacle->GetComponent<Collider>());
    EXPECT_FALSE(game->IsGameOver);
    obstacle->OnTriggerEnter(ColliderOf(ring->LeftObjects[0]));
    EXPECT_TRUE(ring->LeftBreakObjects.empty());
    EXPECT_FALSE(obstacle->gameObject()->IsAlive());
    ASSERT_EQ(game->TrashTransform->childCount(), 1);
    EXPECT_EQ(game->TrashTransform->GetChild(0)->position(), Vector3(1.0f, 2.0f, 30.0f));
}

TEST_F(ObstacleTest, TheRunnerFailsOnAnObstacleEvenThroughAChildOfItsBody) {
    StartGame();
    game->StartRun();
    // The Obstacle sits on the root with the body, but the collider is on a child, so the runner
    // has to find the obstacle from the child's collider.
    Obstacle* obstacle = MakeObstacle([](Obstacle&, GameObject& root) {
        root.AddComponent<Rigidbody>()->isKinematic = true;
        root.CreateChild("Blade")->AddComponent<BoxCollider>()->isTrigger = true;
    });
    Frames(1, Time::fixedDeltaTime);
    runner->OnTriggerEnter(obstacle->transform()->GetChild(0)->gameObject()->GetComponent<Collider>());
    EXPECT_TRUE(game->IsGameOver);
    EXPECT_EQ(game->LastFailCause, FailCause::Obstacle);
}

TEST_F(ObstacleTest, AnExitGateActsOnceAndBreaksOnlyMarkedRingsOutsideACombo) {
    StartGame();
    // A break needs a mark and no combo; the gate is used up in all three rounds.
    const struct {
        bool marked, combo, breaks;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        FreshRun();
        ring->CollectObjects(3);
        // Marking the second of three right parts also costs the one beyond it, so 3 goes down to
        // 1.
        if (c.marked) ring->RightBreakObjects.push_back(ring->RightObjects[1]);
        ring->ComboActive = c.combo;
        ExitCollider* gate = nullptr;
        MakeObject("Gate", nullptr, [&](GameObject& o) { gate = o.AddComponent<ExitCollider>(); });
        gate->OnTriggerEnter(ColliderOf(ring->RightObjects[0]));
        EXPECT_TRUE(gate->isEnabled()) << "a ring part is not the runner";
        gate->OnTriggerEnter(runner->GetComponent<Collider>());
        EXPECT_FALSE(gate->isEnabled());
        EXPECT_EQ(ring->RightObjectsCount, c.breaks ? 1 : 3) << "marked " << c.marked << " combo " << c.combo;
        EXPECT_EQ(game->anim->ConsumeTrigger("Damage"), c.breaks);
        ring->ComboActive = false;
        // A fresh mark outside a combo would break the ring again if the gate still acted, so an
        // unchanged count shows that being used is what holds it back.
        ring->RightBreakObjects = {ring->RightObjects[0]};
        gate->OnTriggerEnter(runner->GetComponent<Collider>());
        EXPECT_EQ(ring->RightObjectsCount, c.breaks ? 1 : 3) << "a used gate does nothing";
        Frames(10);
    }
}
