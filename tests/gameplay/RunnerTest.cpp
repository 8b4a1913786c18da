#include "gameplay/ExitCollider.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GroundController.h"
#include "platform/ui/CanvasScaler.h"

namespace {

/// Starts the run on the frame a press lands, as the main menu's play zone does.
class PressToStart : public Component {
public:
    // The run starts inside the frame that delivers the press, so the same press could also be
    // taken as the beginning of a drag.
    void Update() override {
        if (Input::GetMouseButtonDown(0)) GameManager::Instance->StartRun();
    }
};

class RunnerTest : public GameFixture {
protected:
    // On a screen as wide as the UI's reference a screen pixel is a reference pixel, so a drag rolls
    // pixels x step x gain.
    void SetUp() override {
        GameFixture::SetUp();
        Screen::width = static_cast<int>(CanvasScaler::DefaultReferenceWidth);
    }
    float Roll() const {
        const float z = runner->transform()->eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Presses at x = 300, drags right by `pixels` in `moves` even steps and releases; the events
    // reach the game `perFrame` at a time, as a slow frame gathers several.
    void Drag(float pixels, int moves, int perFrame = 1) {
        std::vector<PointerEvent> events{{PointerAction::Down, {300.0f, 500.0f}}};
        for (int i = 1; i <= moves; ++i)
            events.push_back(
                {PointerAction::Move, {300.0f + pixels * static_cast<float>(i) / moves, 500.0f}});
        events.push_back({PointerAction::Up, {300.0f + pixels, 500.0f}});
        for (size_t i = 0; i < events.size(); ++i) {
            Input::Feed(events[i]);
            if ((i + 1) % perFrame == 0 || i + 1 == events.size()) Frames(1);
        }
    }
    Collider* TaggedTrigger(const std::string& name, const std::string& tag) {
        GameObject* object = MakeObject(name, nullptr, [&](GameObject& o) {
            o.tag = tag;
            o.AddComponent<BoxCollider>()->isTrigger = true;
        });
        return object->GetComponent<Collider>();
    }
};

}  // namespace

TEST_F(RunnerTest, DragRollsByPixelsTimesGainTimesTheFixedStepAtAnyFrameCount) {
    // One event a frame; the press with the first steps; the last steps with the release; the
    // whole drag, press to release, in one frame.
    const struct {
        int moves;
        int perFrame;
    } cases[] = {{1, 1}, {10, 1}, {10, 3}, {10, 12}};
    StartGame();
    game->StartRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.moves << " moves, " << c.perFrame << " events a frame");
        // 100 pixels give 20 degrees, so gain times step is 0.2 degrees a pixel however the events
        // are grouped. The drag back returns the roll to 0, which lets the next case start level
        // without a reset.
        Drag(100.0f, c.moves, c.perFrame);
        EXPECT_NEAR(Roll(), 20.0f, 1e-3f);
        Drag(-100.0f, c.moves, c.perFrame);
        EXPECT_NEAR(Roll(), 0.0f, 1e-3f);
    }
}

TEST_F(RunnerTest, ThePressThatStartsTheRunNeverRollsTheRunner) {
    StartGame();
    MakeObject("PressToStart", nullptr, [](GameObject& o) { o.AddComponent<PressToStart>(); });
    for (const float x : {100.0f, 360.0f, 650.0f}) {
        // Released in the same frame, after one frame, after several.
        for (const int held : {0, 1, 6}) {
            SCOPED_TRACE(::testing::Message() << "tap at " << x << " held " << held);
            // The previous round ended at -10 degrees, so the level start also has to bring the
            // runner back upright before the next tap.
            game->OnLevelStart();
            Frames(1);
            Input::Feed({PointerAction::Down, {x, 500.0f}});
            if (held == 0) Input::Feed({PointerAction::Up, {x, 500.0f}});
            Frames(1);
            // If the press had not started the run, the runner would stay level anyway and the
            // roll check would prove nothing.
            ASSERT_TRUE(game->IsLevelStart);
            Frames(held);
            // When held is 0 this is a second release without a press, and it must not turn the
            // runner either.
            Input::Feed({PointerAction::Up, {x, 500.0f}});
            Frames(2);
            EXPECT_NEAR(Roll(), 0.0f, 1e-4f);
            Drag(-50.0f, 3);
            EXPECT_NEAR(Roll(), -10.0f, 1e-3f) << "a following drag rolls pixels x step x gain";
        }
    }
}

TEST_F(RunnerTest, RunnerStandsStillBeforeTheStartAndAfterTheEnd) {
    StartGame();
    const Vector3 start = runner->transform()->position();
    Drag(100.0f, 3);
    EXPECT_EQ(runner->transform()->position(), start);
    EXPECT_NEAR(Roll(), 0.0f, 1e-4f);

    game->StartRun();
    Frames(30);
    // The ride moves on physics steps; a frame shows it as far as it has got since the last one.
    EXPECT_NEAR(runner->transform()->position().z - start.z, runner->MovementSpeed * 30 * Frame,
                runner->MovementSpeed * Time::fixedDeltaTime);
    for (bool failed : {true, false}) {
        (failed ? game->IsGameOver : game->IsLevelSuccess) = true;
        const Vector3 stopped = runner->transform()->position();
        Drag(100.0f, 3);
        EXPECT_EQ(runner->transform()->position(), stopped);
        EXPECT_NEAR(Roll(), 0.0f, 1e-4f);
        game->IsGameOver = game->IsLevelSuccess = false;
    }
}

TEST_F(RunnerTest, TheRideIsInTheSamePlaceAtEveryPhysicsStepAtAnyFrameTime) {
    StartGame();
    // How far the runner has ridden when each of the first 100 physics steps of a run looks at it.
    const auto ride = [this](float frame) {
        std::vector<float> ridden;
        const float start = runner->transform()->position().z;
        loop.physicsStep = [&](float dt) {
            if (game->IsLevelStart) ridden.push_back(runner->transform()->position().z - start);
            physics.Step(dt);
        };
        game->StartRun();
        while (ridden.size() < 100)
            Frames(1, frame);
        ridden.resize(100);
        game->OnLevelStart();
        Frames(1, frame);
        return ridden;
    };
    const std::vector<float> atSixty = ride(1.0f / 60.0f);
    EXPECT_NEAR(atSixty.back(), runner->MovementSpeed * Time::fixedDeltaTime * 100, 1e-3f);
    for (const float frame : {1.0f / 144.0f, 1.0f / 20.0f, 1.0f / 7.0f}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(ride(frame), atSixty);
    }
}

TEST_F(RunnerTest, KeyContactCountsOneKeyAndRemovesIt) {
    StartGame();
    game->StartRun();
    Collider* key = TaggedTrigger("Key", "Key");
    runner->OnTriggerEnter(key);
    EXPECT_EQ(game->FakeKeyCount, 1);
    EXPECT_FALSE(key->gameObject()->IsAlive());
}

TEST_F(RunnerTest, FinishContactWinsTheRun) {
    StartGame();
    game->StartRun();
    runner->OnTriggerEnter(TaggedTrigger("Finish", "Finish"));
    EXPECT_TRUE(game->IsLevelSuccess);
}

TEST_F(RunnerTest, LeavingOneOfTwoGroundsClearsGroundedUntilTheNextStep) {
    GameObject* sensor = MakeObject("Sensor", nullptr, [](GameObject& o) {
        o.AddComponent<BoxCollider>()->isTrigger = true;
        o.AddComponent<GroundController>();
    });
    auto* ground = sensor->GetComponent<GroundController>();
    // The roads are 2 long, so they cover z -1 to 1 and -0.2 to 1.8, and the sensor at 0 touches
    // both.
    for (float z : {0.0f, 0.8f}) {
        GameObject* road = MakeObject("Road", nullptr, [](GameObject& o) {
            o.tag = "Ground";
            auto* box = o.AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {4.0f, 1.0f, 2.0f};
        });
        road->transform()->SetPosition({0.0f, 0.0f, z});
    }
    const float step = Time::fixedDeltaTime;
    // With a frame as long as the fixed step, each frame holds one physics step, so a state that
    // lasts a single step can be seen.
    Frames(2, step);
    EXPECT_TRUE(ground->isGrounded);
    // Out of the first road, still inside the second.
    sensor->transform()->SetPosition({0.0f, 0.0f, 2.2f});
    Frames(1, step);
    EXPECT_FALSE(ground->isGrounded);
    Frames(1, step);
    EXPECT_TRUE(ground->isGrounded);
}

TEST_F(RunnerTest, ExitGateActsOnceAndOnlyForTheRunner) {
    StartGame();
    GameObject* gate = MakeObject("Gate", nullptr, [](GameObject& o) { o.AddComponent<ExitCollider>(); });
    auto* exit = gate->GetComponent<ExitCollider>();
    // A stranger must not use up the gate: it stays enabled until the runner comes, and that first
    // contact disables it.
    exit->OnTriggerEnter(TaggedTrigger("Stranger", "Untagged"));
    EXPECT_TRUE(exit->isEnabled());
    exit->OnTriggerEnter(runner->GetComponent<Collider>());
    EXPECT_FALSE(exit->isEnabled());
    // OnTriggerEnter is called directly on the disabled gate; the repeated contact must not enable
    // it again.
    exit->OnTriggerEnter(runner->GetComponent<Collider>());
    EXPECT_FALSE(exit->isEnabled());
}
