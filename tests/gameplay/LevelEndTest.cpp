/*
 * Checks the end of a level in two layers: the LevelEndRules functions are called directly with
 * plain values, and the whole sequence is played frame by frame through the fixture. ReachFinish
 * starts a game, grows the ring and triggers the success; PlayFor then advances game time through
 * stacking, launch and the watch until the result screen is requested. The parts are captured
 * before the success, so tests can follow the same objects after they leave the ring. Cube
 * contacts feed RewardGroundNumbers, from which the final multiplier is taken.
 */
#include <algorithm>
#include <array>

#include "gameplay/GameFixture.h"
#include "gameplay/LevelEndRules.h"
#include "gameplay/RewardCollider.h"

namespace {

// The finish of a level with no road under it: a row of 1 m-deep cubes 2 m apart from z 10, a
// kick point, confetti, and short timings (the camera's stacking blend is 0.6 s, so the parts are
// launched 1.4 s after the success).
class LevelEndTest : public GameFixture {
protected:
    // Blend 0.6 s plus CharacterKickPointTime, SlowMotionStartTime and SlowMotionStayTime as set
    // in SetUp. Changing one of those there means changing its term here, or the launch checks
    // look at the wrong moment.
    static constexpr float LaunchAt = 0.6f + 0.2f + 0.1f + 0.5f;

    // The base SetUp has to run first, because the game object and the stack point used below come
    // from it. The row, kick point and confetti must be assigned before any test calls
    // OnLevelSuccess.
    void SetUp() override {
        GameFixture::SetUp();
        cubeTemplate = MakeTemplate("Cube", [](GameObject& cube) {
            // The slab is created before the label because tests reach them by index: GetChild(0)
            // is the slab with its collider and renderer, GetChild(1) the text.
            GameObject* slab = cube.CreateChild("Slab");
            slab->tag = "XFactorCube";
            slab->transform()->SetLocalScale({1.0f, 1.0f, 2.0f});
            slab->AddComponent<MeshRenderer>();
            slab->AddComponent<BoxCollider>()->isTrigger = true;
            slab->AddComponent<RewardCollider>();
            cube.CreateChild("Label")->AddComponent<TextMesh>();
        });
        game->prefab_xFactorCube = cubeTemplate;
        game->xFactorCubeSpawnStartPoint = MakeObject("XFactorCubes", nullptr)->transform();
        game->xFactorCubeSpawnStartPoint->SetPosition({0.0f, 0.0f, 10.0f});
        game->KickPosition = MakeObject("KickPosition", nullptr)->transform();
        game->ConfettiParent = MakeObject("Confetti", nullptr)->transform();
        game->LerpedMaterial = &litMaterial;
        game->CharacterKickPointTime = 0.2f;
        game->SlowMotionStartTime = 0.1f;
        game->SlowMotionStayTime = 0.5f;
        game->FirstPartForcePower = 100.0f;
        game->ForceMultiplier = 10.0f;
        ChildNamed("CirclePartsStackPoint")->SetPosition({0.5f, 0.0f, 4.0f});
    }

    /// Reaches the finish of `level` with `pickups` part pickups collected.
    void ReachFinish(int level, int pickups) {
        // The ring is grown and given 30 frames before the run starts, and the parts are listed
        // before the success begins to move them. Each pickup adds one part to each half, so 2
        // pickups give 2 * 2 + 1 pivot = 5 parts, and 0 pickups leave the pivot alone.
        StartGame();
        levels->CurrentLevelIndex = level;
        if (pickups > 0) ring->CollectObjects(pickups);
        Frames(30);
        game->StartRun();
        parts = PartList();
        game->OnLevelSuccess();
    }
    /// Frames until `seconds` of game time have passed since the success, or the screen is asked for.
    void PlayFor(float seconds) {
        // Time advances in whole frames, so a wait can overshoot by part of a frame. Once the
        // screen has been requested, the call returns without running further frames.
        for (float t = 0.0f; t < seconds && !game->LevelCompleteRequested; t += Frame)
            Frames(1);
    }
    /// The ring's parts in launch order: left half, right half, pivot last.
    std::vector<GameObject*> PartList() const {
        std::vector<GameObject*> list;
        for (const Ref<GameObject>& part : ring->LeftObjects)
            list.push_back(part.Get());
        for (const Ref<GameObject>& part : ring->RightObjects)
            list.push_back(part.Get());
        list.push_back(ring->CurrentPivotGameObject.Get());
        return list;
    }
    std::vector<GameObject*> Cubes() const {
        std::vector<GameObject*> cubes;
        for (Transform* cube : game->xFactorCubeSpawnStartPoint->children())
            cubes.push_back(cube->gameObject());
        return cubes;
    }

    Template* cubeTemplate = nullptr;
    Material litMaterial;
    std::vector<GameObject*> parts;
};

}  // namespace

TEST(LevelEndRules, CubeLabelsReadOneDecimalUpToX29) {
    // For i = 13 the multiplier is 1 + 1.3 = 2.3, and integer division and remainder build the
    // expected text "X2.3" without any float formatting. The multiplier is compared exactly, so
    // CubeMultiplier must round just as this expression does.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const float m = LevelEndRules::CubeMultiplier(i);
        EXPECT_EQ(m, 1.0f + 0.1f * static_cast<float>(i));
        EXPECT_EQ(LevelEndRules::CubeLabel(m),
                  "X" + std::to_string(1 + i / 10) + "." + std::to_string(i % 10));
    }
}

TEST(LevelEndRules, HighestTouchedMultiplierWhateverTheOrder) {
    std::array<float, 8> touched{};
    // The values are filled in ascending order because next_permutation stops after the last
    // ordering; starting sorted makes the loop visit all 8! = 40320 orders.
    for (int i = 0; i < 8; ++i)
        touched[i] = LevelEndRules::CubeMultiplier(i);
    do {
        ASSERT_EQ(LevelEndRules::HighestMultiplier({touched.begin(), touched.end()}),
                  LevelEndRules::CubeMultiplier(7));
    } while (std::next_permutation(touched.begin(), touched.end()));
    // With no cube touched there is no maximum to take, and the result is 0 rather than 1.
    EXPECT_EQ(LevelEndRules::HighestMultiplier({}), 0.0f);
}

TEST(LevelEndRules, RestMeansUnmovedOrFallenOffTheRoad) {
    EXPECT_TRUE(LevelEndRules::AtRest({0, 3.5f, 40}, {0, 3.5f, 40}));
    // The comparison has no tolerance: a move of one millimetre still counts as moving. In the
    // next case the part moved 10 m in both y and z, yet it counts as resting because it is far
    // below the road.
    EXPECT_FALSE(LevelEndRules::AtRest({0, 3.5f, 40.001f}, {0, 3.5f, 40}));
    EXPECT_TRUE(LevelEndRules::AtRest({0, -30.0f, 80}, {0, -20.0f, 70}));
}

TEST_F(LevelEndTest, ForemostPartTiesKeepTheEarlierPart) {
    struct Case {
        std::vector<float> z;
        int dead;
        int foremost;
    };
    // A dead index of -1 destroys nothing. In {5, 9, 9} the first 9 wins, so the answer is 1. In
    // {-3, -1} the first part stays the answer although -1 is farther forward, so negative
    // positions do not displace it. With the 8 of {2, 8, 4} destroyed, 4 wins at index 2.
    const Case cases[] = {
        {{5, 9, 9}, -1, 1}, {{0, 0, 0}, -1, 0}, {{-3, -1}, -1, 0}, {{2, 8, 4}, 1, 2}, {{7, -1}, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<Ref<GameObject>> list;
        for (float z : c.z) {
            GameObject* part = MakeObject("Part", nullptr);
            part->transform()->SetPosition({0.0f, 1.0f, z});
            list.emplace_back(part);
        }
        // The destroyed part keeps its entry in the list, so the expected indexes still count it.
        if (c.dead >= 0) Destroy(list[c.dead].Get());
        EXPECT_EQ(LevelEndRules::ForemostPart(list), c.foremost);
    }
}

TEST_F(LevelEndTest, SmallRingIsStackedLaunchedWithGrowingForceAndWatchedToTheEnd) {
    ReachFinish(3, 2);
    ASSERT_EQ(parts.size(), 5u);
    // 1.2 s lies after the 0.6 s stacking blend and before the launch at 1.4 s, so the finished
    // stack is seen standing still. Part 0 sits 0.3 above the base height and part 4 sits 1.5
    // above it.
    PlayFor(1.2f);
    const Vector3 stackPoint = ChildNamed("CirclePartsStackPoint")->position();
    for (size_t k = 0; k < parts.size(); ++k) {
        const Vector3 expected{stackPoint.x, GameManager::StackBaseHeight + 0.3f * (k + 1), stackPoint.z};
        EXPECT_LT(Vec3::Distance(parts[k]->transform()->position(), expected), 1e-4f) << k;
        EXPECT_NEAR(parts[k]->transform()->eulerAngles().z, 0.0f, 1e-3f);
    }
    EXPECT_EQ(runner->transform()->eulerAngles(), Vec3::Zero);

    // Plays the remaining 0.2 s, with two extra frames so that frame rounding cannot leave the
    // check just before the launch.
    PlayFor(LaunchAt - 1.2f + 2 * Frame);
    for (size_t i = 0; i < parts.size(); ++i) {
        // The launch must turn the parts into falling, solid bodies that keep their lane in x and
        // do not tumble. Gravity changes only y, so the forward speed still shows the push: part 4
        // got 140 N for one fixed step.
        auto* body = parts[i]->GetComponent<Rigidbody>();
        EXPECT_TRUE(body->useGravity);
        EXPECT_EQ(body->constraints,
                  RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
        EXPECT_FALSE(parts[i]->GetComponent<MeshCollider>()->isTrigger);
        // Each part's forward speed follows its force: first part 100 N, then 10 N more per part.
        EXPECT_NEAR(body->velocity().z, (100.0f + 10.0f * i) * Time::fixedDeltaTime, 1e-3f) << i;
    }
    EXPECT_EQ(game->CameraTargetObject, parts.back());

    // Without a road the parts fall away: fallen counts as at rest, so the first watch cycle ends it.
    PlayFor(3.2f);
    EXPECT_TRUE(game->LevelCompleteRequested);
    EXPECT_EQ(game->CameraTargetObject, parts.back()) << "the pivot flies farthest";
    EXPECT_TRUE(game->ConfettiParent->gameObject()->activeSelf());
    EXPECT_EQ(game->RewardMultiplier, LevelEndRules::HighestMultiplier(game->RewardGroundNumbers));
}

TEST_F(LevelEndTest, OnePartOnlyGetsTheFirstForceAndIsTracked) {
    // Without pickups only the pivot remains, so it is both the first and the last part: it gets
    // 100 N with no increment and is the camera's target.
    ReachFinish(4, 0);
    ASSERT_EQ(parts.size(), 1u);
    PlayFor(LaunchAt + 2 * Frame);
    EXPECT_NEAR(parts[0]->GetComponent<Rigidbody>()->velocity().z, 100.0f * Time::fixedDeltaTime, 1e-3f);
    EXPECT_EQ(game->CameraTargetObject, parts[0]);
    PlayFor(4.0f);
    EXPECT_TRUE(game->LevelCompleteRequested);
}

TEST_F(LevelEndTest, WatchEndsAfterTwelveSecondsWithTheMultiplierSoFar) {
    ReachFinish(4, 0);
    PlayFor(LaunchAt + 2 * Frame);
    // A part that glides on and on never rests by itself.
    auto* body = parts[0]->GetComponent<Rigidbody>();
    // Both ways of coming to rest are closed: without gravity the part cannot fall below the road,
    // and at 1 m/s it moves between checks. Only the time limit can end the watch.
    body->useGravity = false;
    body->SetVelocity({0.0f, 0.0f, 1.0f});
    // The highest number is in the middle, so taking the first or the last one would fail the
    // check.
    game->RewardGroundNumbers = {1.2f, 1.4f, 1.1f};
    // This reaches 13.4 s of the 13.5 s that the watch and the delay take together; the 0.3 s that
    // follow cross that limit.
    PlayFor(11.9f + 1.5f);
    EXPECT_FALSE(game->LevelCompleteRequested) << "the watch has 12 s and the screen comes 1.5 s after";
    PlayFor(0.3f);
    EXPECT_TRUE(game->LevelCompleteRequested);
    EXPECT_EQ(game->RewardMultiplier, 1.4f);
}

TEST_F(LevelEndTest, SpecialLevelSkipsTheKickAndPaysOne) {
    ReachFinish(10, 2);
    // The planted 2.5 shows that the 1 checked below is written by the second OnLevelSuccess call,
    // since no frame runs in between.
    game->RewardMultiplier = 2.5f;
    game->IsLevelSuccess = false;
    game->OnLevelSuccess();
    EXPECT_TRUE(game->LevelCompleteRequested);
    EXPECT_EQ(game->RewardMultiplier, 1.0f);
    PlayFor(3.0f);
    EXPECT_TRUE(Cubes().empty());
    EXPECT_FALSE(parts.back()->GetComponent<Rigidbody>()->useGravity);
}

TEST_F(LevelEndTest, CubeRowIsBuiltOneCubePerFrameWithLabelsAndMultipliers) {
    // The count must be set before ReachFinish, because the success starts building the row.
    game->xFactorCubeCount = 20;
    ReachFinish(3, 0);
    Frames(2);
    EXPECT_LT(Cubes().size(), 20u) << "one cube a frame";
    // Together with the two frames above this makes 27, enough for 20 cubes at one a frame. The
    // last cube, i = 19, then stands at z 48 and reads X2.9.
    Frames(25);
    const std::vector<GameObject*> cubes = Cubes();
    ASSERT_EQ(cubes.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        Transform* cube = cubes[i]->transform();
        EXPECT_LT(Vec3::Distance(cube->position(), {0.0f, 0.0f, 10.0f + 2.0f * i}), 1e-4f);
        const float m = cube->GetChild(0)->gameObject()->GetComponent<RewardCollider>()->RewardMultiplier;
        EXPECT_EQ(m, LevelEndRules::CubeMultiplier(i));
        EXPECT_EQ(cube->GetChild(1)->gameObject()->GetComponent<TextMesh>()->text,
                  LevelEndRules::CubeLabel(m));
    }
    EXPECT_EQ(cubes.back()->transform()->GetChild(1)->gameObject()->GetComponent<TextMesh>()->text, "X2.9");
}

TEST_F(LevelEndTest, TouchedCubesCountOnceAndStepThroughTheGradientTogether) {
    game->xFactorCubeCount = 6;
    ReachFinish(3, 0);
    Frames(10);
    const std::vector<GameObject*> cubes = Cubes();
    ASSERT_EQ(cubes.size(), 6u);
    Circle* part = parts[0]->GetComponent<Circle>();
    // The kick point's collider does not carry the cube tag, so this contact must leave the list
    // empty.
    part->OnTriggerEnter(game->KickPosition->gameObject()->AddComponent<BoxCollider>());
    EXPECT_TRUE(game->RewardGroundNumbers.empty()) << "only tagged cubes count";
    const std::vector<Color>& gradient = game->LevelEndXFactorColors;
    ASSERT_EQ(gradient.size(), 4u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        GameObject* slab = cubes[k]->transform()->GetChild(0)->gameObject();
        part->OnTriggerEnter(slab->GetComponent<BoxCollider>());
        // The first contact changes the slab's tag to Untagged, which is why the repeated contact
        // adds no second number.
        part->OnTriggerEnter(slab->GetComponent<BoxCollider>());
        EXPECT_EQ(game->RewardGroundNumbers.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(slab->tag, "Untagged");
        EXPECT_EQ(slab->GetComponent<MeshRenderer>()->sharedMaterial, &litMaterial);
        // All touched slabs share one material, so a new contact recolours the earlier ones too.
        // The gradient wraps after four colours: k = 4 uses entry 0 again, and after six contacts
        // the next index is 6 % 4 = 2.
        EXPECT_EQ(litMaterial.GetColor("_Color"), gradient[k % 4]);
    }
    EXPECT_EQ(game->CurrentColorIndex, 2);
}
