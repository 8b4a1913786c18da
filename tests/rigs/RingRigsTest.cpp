// The two ring test rigs in their own scene: rig A collects in pairs and rebuilds at once around a
// pivot from the other half when a half breaks (by its buttons or a sliding obstacle); rig B hides
// placed parts and turns by half the broken arc.

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "rigs/CircleTest.h"
#include "rigs/NewGameManager.h"
#include "rigs/NewObstacle.h"
#include "rigs/NewTest.h"
#include "ring/Circle.h"
#include "ring/CircleManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RingRigsTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.LoadScene("rigs");
        loop.Frames(1, kFrame);
        rigA = CircleTest::Instance;
        rigB = scene.FindObjectOfType<NewTest>();
        ASSERT_NE(rigA, nullptr);
        ASSERT_NE(rigB, nullptr);
    }

    static int IndexOf(const GameObject* part) { return part->GetComponent<Circle>()->Index; }
    static float Roll(const Transform* t) { return t->localEulerAngles().z; }

    void TearDown() override {
        runtime.Close();
        std::filesystem::remove_all(prefsDir);
    }

    const std::filesystem::path prefsDir =
        std::filesystem::temp_directory_path() / ("ringroll-rigs-" + std::to_string(::getpid()));
    Scene& OpenRuntime() {
        RuntimeOptions options;
        options.prefsDir = prefsDir;
        runtime.Open(options);
        return runtime.scene();
    }

    Runtime runtime;
    Scene& scene = OpenRuntime();
    FrameLoop& loop = runtime.loop();
    CircleTest* rigA = nullptr;
    NewTest* rigB = nullptr;
};

TEST_F(RingRigsTest, RigACollectsInPairsAndStopsPastFiftySevenParts) {
    rigA->CollectObjects(40);
    EXPECT_EQ(rigA->RightObjectsCount, 29);
    EXPECT_EQ(rigA->LeftObjectsCount, 29);
    ASSERT_EQ(rigA->RightObjects.size(), 29u);
    EXPECT_EQ(IndexOf(rigA->RightObjects[28]), 29);
    EXPECT_NEAR(Roll(rigA->RightObjects[28]->transform()), 174.0f, 1e-3f);
    EXPECT_NEAR(CircleManager::SignedAngle(Roll(rigA->LeftObjects[0]->transform())), -6.0f, 1e-3f);
}

TEST_F(RingRigsTest, RigABreakRebuildsAroundAPivotFromTheOtherHalf) {
    rigA->CollectObjects(10);
    GameObject* oldPivot = rigA->CurrentPivotGameObject;
    GameObject* expected = rigA->RightObjects[2];  // 7 parts off the left: position 7 / 2 - 1
    rigA->SetLeftBreakButton(4);
    EXPECT_EQ(rigA->LeftBreakCounter, 7);
    EXPECT_EQ(rigA->CurrentPivotGameObject.Get(), expected);
    EXPECT_EQ(rigA->MainCircleParent->GetChild(0)->gameObject(), expected);
    // 3 left + 10 right + 1 gives 14: 6 on the right and 7 on the left, numbered from 1.
    EXPECT_EQ(rigA->RightObjectsCount, 6);
    EXPECT_EQ(rigA->LeftObjectsCount, 7);
    ASSERT_EQ(rigA->LeftObjects.size(), 7u);
    EXPECT_EQ(IndexOf(rigA->LeftObjects[6]), 7);
    // The rig turns at once by -6 degrees per step of the new pivot's Index (3).
    EXPECT_NEAR(CircleManager::SignedAngle(Roll(rigA->transform())), -18.0f, 1e-3f);
    const Color white = expected->GetComponent<MeshRenderer>()->material()->GetColor("_Color");
    EXPECT_EQ(white, Color(1.0f));
    loop.Frames(1, kFrame);
    EXPECT_FALSE(oldPivot && scene.Find("RigA/MainCircleParent/Pivot"));
}

TEST_F(RingRigsTest, RigASinglePartOffTheLeftKeepsThePivot) {
    rigA->CollectObjects(3);
    GameObject* pivot = rigA->CurrentPivotGameObject;
    rigA->SetLeftBreakButton(3);
    EXPECT_EQ(rigA->CurrentPivotGameObject.Get(), pivot);
    EXPECT_EQ(rigA->LeftBreakCounter, 1);
    EXPECT_NEAR(CircleManager::SignedAngle(Roll(rigA->transform())), 0.0f, 1e-3f);
    // 2 left + 3 right + 1 gives 6: 2 on the right, 3 on the left.
    EXPECT_EQ(rigA->RightObjectsCount, 2);
    EXPECT_EQ(rigA->LeftObjectsCount, 3);
}

TEST_F(RingRigsTest, RigAObstacleTouchingSomethingElseBreaksNothing) {
    rigA->CollectObjects(5);
    NewGameManager* manager = NewGameManager::Instance;
    ASSERT_NE(manager, nullptr);
    manager->LeftBreakObjects.push_back(rigA->LeftObjects[4]);
    GameObject* stone = scene.CreateGameObject("Stone");
    auto* collider = stone->AddComponent<BoxCollider>();
    auto* obstacle = scene.Find("LeftObstacle")->GetComponent<NewObstacle>();
    obstacle->OnTriggerEnter(collider);
    EXPECT_TRUE(obstacle->IsEnabled);
    EXPECT_TRUE(manager->LeftBreakObjects.empty());
    EXPECT_EQ(rigA->LeftBreakCounter + rigA->RightBreakCounter, 0);
    EXPECT_EQ(rigA->LeftObjectsCount, 5);
}

TEST_F(RingRigsTest, RigASlidingObstaclesBreakTheRingOnceEach) {
    rigA->CollectObjects(15);
    for (int frame = 0; frame < 600 && rigA->LeftBreakCounter + rigA->RightBreakCounter == 0; ++frame)
        loop.Frames(1, kFrame);
    loop.Frames(300, kFrame);
    EXPECT_GT(rigA->LeftBreakCounter + rigA->RightBreakCounter, 0);
    for (const char* name : {"LeftObstacle", "RightObstacle"})
        EXPECT_FALSE(scene.Find(name)->GetComponent<NewObstacle>()->IsEnabled) << name;
    EXPECT_EQ(rigA->LeftObjects.size(), static_cast<size_t>(rigA->LeftObjectsCount));
}

TEST_F(RingRigsTest, RigBDerivesTheArcAndTurnsByHalfTheBrokenArc) {
    const float angle = 360.0f / 22.0f;
    EXPECT_FLOAT_EQ(rigB->angle, angle);
    EXPECT_EQ(rigB->ITEMCountRight, 10);
    EXPECT_TRUE(rigB->ring.Main[0]->activeSelf());
    EXPECT_FALSE(rigB->ring.Main[1]->activeSelf());
    EXPECT_EQ(IndexOf(rigB->ring.Left[9]), 10);

    rigB->SetBreakRight(4);  // parts 4..10: seven
    EXPECT_EQ(rigB->ITEMCountRight, 3);
    EXPECT_FALSE(rigB->ring.Right[3]->activeSelf());
    EXPECT_TRUE(rigB->ring.Right[2]->activeSelf());
    EXPECT_EQ(rigB->ring.Main[0].Get(), rigB->ring.Left[3].Get());
    loop.Frames(20, kFrame);
    const float turned = angle * 7.0f / 2.0f + angle / 4.0f;
    EXPECT_NEAR(CircleManager::SignedAngle(Roll(rigB->transform())), turned, 0.01f);

    // Counting the same parts again drives the half's count below 0: no further turn.
    rigB->SetBreakRight(4);
    loop.Frames(20, kFrame);
    EXPECT_EQ(rigB->ITEMCountRight, -4);
    EXPECT_NEAR(CircleManager::SignedAngle(Roll(rigB->transform())), turned, 0.01f);
}

TEST_F(RingRigsTest, RigBEntryPastTheOtherHalfKeepsThePivot) {
    // Only one left part: a right break of four names the left entry at 2, which does not exist.
    for (int i = 1; i < 10; ++i)
        Destroy(rigB->ring.LeftTransform->GetChild(i)->gameObject());
    loop.Frames(1, kFrame);
    rigB->Configure();
    ASSERT_EQ(rigB->ring.Left.size(), 1u);
    GameObject* pivot = rigB->ring.Main[0];
    rigB->SetBreakRight(7);
    EXPECT_EQ(rigB->ring.Main[0].Get(), pivot);
    EXPECT_FLOAT_EQ(rigB->angle, 360.0f / 13.0f);
}

}  // namespace
