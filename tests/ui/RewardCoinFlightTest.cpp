// The reward coin flight on a small canvas: the coins' timing, the scatter and fly rules in each
// member's coordinate space, arrival, the counter, and a member that goes while its flight runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/Template.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestScene.h"
#include "ui/RewardCoinFlight.h"

namespace {

using Rules = RewardCoinFlight::Rules;

/// A member whose differences the test sets: its rules, its counter and its blocker.
class FlightProbe : public RewardCoinFlight {
public:
    explicit FlightProbe(Rules rules) : RewardCoinFlight(rules) {}
    CoinCounter counter;
    Ref<GameObject> blocker;
    int completions = 0;
    void OnCoinAnimationComplete() override { ++completions; }

protected:
    GameObject* InputBlocker() const override { return blocker; }
    CoinCounter Counter() const override { return counter; }
};

/// Canvas units the button's row and the counter's group sit away from the coin parent, so that
/// local and world placement land in different spots.
const Vector2 kButtonLocal(-100.0f, -500.0f);
const Vector2 kEndLocal(40.0f, 10.0f);
const Vector2 kEndParentLocal(300.0f, 700.0f);

void ExpectAt(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

class CoinFlight : public UITestScene {
protected:
    /// Coin parent "Panel" (offset from the canvas centre), the claim button inside "Row" (offset
    /// again), and the counter icon "Icon" inside "Counter", which sits in the panel.
    void Build(Rules rules) {
        GameObject* screen = Element("Screen", canvas->gameObject(), Vector2(0.5f), Vector2(1080, 1920));
        panel = Element("Panel", screen, Vector2(0.5f), Vector2(1080, 1920), Vector2(0.0f, 120.0f));
        GameObject* row = Element("Row", screen, Vector2(0.5f), Vector2(1080, 300), Vector2(50.0f, -60.0f));
        button = Element("Button", row, Vector2(0.5f), Vector2(300, 120), kButtonLocal);
        GameObject* group = Element("Counter", panel, Vector2(0.5f), Vector2(200, 80), kEndParentLocal);
        end = Element("Icon", group, Vector2(0.5f), Vector2(60, 60), kEndLocal);
        text = Element("Count", group, Vector2(0.5f), Vector2(100, 60))->AddComponent<Text>();
        blocker = Element("Blocker", screen, Vector2(0.5f), Vector2(1080, 1920));
        blocker->SetActive(false);

        auto root = std::make_unique<GameObject>("Coin");
        root->AddComponent<RectTransform>()->sizeDelta = Vector2(64.0f);
        coinTemplate = std::make_unique<Template>("Coin", "test/Coin.json", std::move(root));

        flight = screen->AddComponent<FlightProbe>(rules);
        flight->CoinPrefab = coinTemplate.get();
        flight->CoinsParent = panel->transform();
        flight->RewardButtonRectTransform = button->transform();
        flight->FinalTransform = end->transform();
        flight->SpawnCoinCount = 1;
        flight->TimerCount = 0.0f;
        flight->FinalTimerCount = 1.0f;
        flight->counter = {text, 100, 150, "+", 1.5f};
        flight->blocker = blocker;
        // One frame first, so the flight's first step sees a regular frame time.
        Frame();
    }

    void Spawn() { StartSequence(flight, flight->SpawnCoins()); }
    /// The coins flying now (the panel's children but the counter group).
    int CoinCount() const { return panel->transform()->childCount() - 1; }
    Transform* Coin() const { return CoinCount() > 0 ? panel->transform()->children()[1] : nullptr; }
    Vector2 LocalOf(const Transform* t) const { return Vector2(t->localPosition()); }
    Vector2 WorldOf(const Transform* t) const { return Vector2(t->position()); }

    std::unique_ptr<Template> coinTemplate;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* end = nullptr;
    GameObject* blocker = nullptr;
    Text* text = nullptr;
    FlightProbe* flight = nullptr;
};

TEST_F(CoinFlight, OneCoinStartsAtOnceAndTheCompletionFollowsItsFlight) {
    Build({});
    flight->TimerCount = 0.5f;
    Spawn();
    // Cloned and scattering in the start call: the blocker is up and the coin has covered dt ×
    // FirstLerpSpeed of the way to its scatter point.
    EXPECT_TRUE(blocker->activeSelf());
    ASSERT_NE(Coin(), nullptr);
    const float fraction = flight->FirstLerpSpeed / 60.0f;
    ExpectAt(WorldOf(Coin()), WorldOf(button->transform()) + flight->RandomPositions.at(0) * fraction);
    // 0.5 s of scatter, 1 s of flight, one frame for the end step.
    Frames(85);
    EXPECT_EQ(flight->completions, 0);
    Frames(10);
    EXPECT_EQ(flight->completions, 1);
    // Hiding the blocker is the member's business.
    EXPECT_TRUE(blocker->activeSelf());
}

TEST_F(CoinFlight, CoinsLeaveThreeHundredthsApartAndTheLastOneEndsTheFlight) {
    Build({});
    flight->SpawnCoinCount = 10;
    flight->CircleOffset = 200.0f;
    Spawn();
    EXPECT_EQ(CoinCount(), 1);
    Frames(1);
    EXPECT_EQ(CoinCount(), 1);  // 1/60 s < 0.03 s: coin 1 waits
    Frames(1);
    EXPECT_EQ(CoinCount(), 2);
    Frames(20);
    EXPECT_EQ(CoinCount(), 10);
    EXPECT_EQ(flight->RandomPositions.size(), 10u);
    for (const Vector2& offset : flight->RandomPositions)
        EXPECT_LE(glm::length(offset), 200.0f);
    Frames(70);
    EXPECT_EQ(flight->completions, 1);
}

TEST_F(CoinFlight, ACoinArrivingInItsFirstFlyStepIsDestroyedAndLeavesThePlainValue) {
    Build({.scatter = CoinSpace::Local,
           .fly = CoinSpace::Local,
           .destroyOnArrival = true,
           .rewriteAfterFly = true});
    // The button sits 5 units from the end point and the coins do not scatter.
    flight->CircleOffset = 0.0f;
    button->GetComponent<RectTransform>()->SetAnchoredPosition(kEndParentLocal + kEndLocal + Vector2(3, 4));
    flight->FinalLerpSpeed = 0.0f;
    Spawn();
    Frame();  // the first fly step: value 100 + 50 × (1/60 × 1.5), truncated
    EXPECT_EQ(text->text, "+101");
    EXPECT_EQ(CoinCount(), 0);  // the coin went at the end of that frame
    Frame();
    EXPECT_EQ(text->text, "101");
    Frame();
    EXPECT_EQ(flight->completions, 1);
}

TEST_F(CoinFlight, TheCounterReachesItsEndAtTwoThirdsOfASecondOrAtOneWithoutTheFactor) {
    for (const float rate : {1.5f, 1.0f}) {
        SCOPED_TRACE(rate);
        Build({});
        flight->counter = {text, 15, 30, "+", rate};
        flight->FinalTimerCount = 2.0f;
        Spawn();
        const int endFrame = static_cast<int>(60.0f / rate + 0.5f);
        Frames(endFrame - 2);
        EXPECT_LT(std::stoi(text->text.substr(1)), 30) << text->text;
        Frames(3);
        EXPECT_EQ(text->text, "+30");
        Frames(120);
    }
}

struct SpaceCase {
    const char* member;
    Rules rules;
    bool destroyed;
    const char* finalText;
};

class CoinFlightSpaces : public CoinFlight, public ::testing::WithParamInterface<SpaceCase> {};

// The members' rule sets: where a coin starts, where it flies, whether it goes on arrival, and the
// counter it leaves.
TEST_P(CoinFlightSpaces, StartScatterTargetAndArrivalFollowTheRules) {
    const SpaceCase c = GetParam();
    Build(c.rules);
    flight->FirstLerpSpeed = 0.0f;    // the coin stays on its start point while scattering
    flight->FinalLerpSpeed = 120.0f;  // dt × speed ≥ 1: one step reaches the target
    Spawn();
    ASSERT_NE(Coin(), nullptr);
    if (c.rules.scatter == CoinSpace::Local) {
        ExpectAt(LocalOf(Coin()), kButtonLocal);
    } else {
        ExpectAt(WorldOf(Coin()), WorldOf(button->transform()));
    }
    Frame();
    // A destroyed coin came within 7 units of the local target, which lies far from the world one.
    EXPECT_EQ(CoinCount() == 0, c.destroyed);
    if (!c.destroyed) {
        if (c.rules.fly == CoinSpace::Local) {
            ExpectAt(LocalOf(Coin()), kEndLocal + kEndParentLocal);
        } else {
            ExpectAt(WorldOf(Coin()), WorldOf(end->transform()));
        }
        EXPECT_EQ(Coin()->localPosition().z, 0.0f);
    }
    Frames(70);
    EXPECT_EQ(CoinCount(), 0) << "every coin goes once its flight is done";
    EXPECT_EQ(text->text, c.finalText);
    EXPECT_EQ(flight->completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Members, CoinFlightSpaces,
    ::testing::Values(
        SpaceCase{"LevelComplete", {CoinSpace::Local, CoinSpace::Local, false, false}, false, "+150"},
        SpaceCase{"Store", {CoinSpace::World, CoinSpace::World, false, false}, false, "+150"},
        SpaceCase{"Chest", {CoinSpace::World, CoinSpace::Local, true, true}, true, "101"}),
    [](const auto& info) { return std::string(info.param.member); });

// A counter icon pinned by its left edge (as the store's and the chest's are), inside a group that is
// not the coin parent's child: the coins still land on the icon's middle, in either space.
TEST_F(CoinFlight, CoinsLandOnTheMiddleOfAnIconPinnedByItsEdge) {
    for (const CoinSpace space : {CoinSpace::World, CoinSpace::Local}) {
        SCOPED_TRACE(space == CoinSpace::World ? "world" : "local");
        Build({.scatter = space, .fly = space});
        GameObject* bar = Element("Bar", flight->gameObject(), Vector2(0.5f, 1.0f), Vector2(600, 150),
                                  Vector2(0.0f, -75.0f));
        GameObject* pill =
            Element("Pill", bar, Vector2(1.0f, 0.5f), Vector2(300, 96), Vector2(-190.0f, 0.0f));
        // Anchored and pivoted on its left edge, as the layout helper pins it.
        GameObject* icon =
            Element("PinnedIcon", pill, Vector2(0.0f, 0.5f), Vector2(84, 84), Vector2(10.0f, 0.0f));
        flight->FinalTransform = icon->transform();
        flight->FinalLerpSpeed = 120.0f;
        Frame();
        Spawn();
        Frame();
        ASSERT_NE(Coin(), nullptr);
        const Vector2 middle = RectTransform::ScreenRectOf(*icon).center();
        const Vector2 coinMiddle = RectTransform::ScreenRectOf(*Coin()->gameObject()).center();
        EXPECT_NEAR(coinMiddle.x, middle.x, 0.5f);
        EXPECT_NEAR(coinMiddle.y, middle.y, 0.5f);
        Frames(70);
    }
}

TEST_F(CoinFlight, WithoutCoinsOrWithoutItsDataTheFlightCompletesAtOnce) {
    struct Case {
        const char* what;
        int count;
        bool prefab;
        int warnings;
    };
    for (const Case c : {Case{"no coins", 0, true, 0}, Case{"no coin template", 5, false, 1}}) {
        SCOPED_TRACE(c.what);
        Build({});
        LogCapture log;
        flight->SpawnCoinCount = c.count;
        if (!c.prefab) flight->CoinPrefab = nullptr;
        Spawn();
        EXPECT_EQ(flight->completions, 1);
        EXPECT_EQ(CoinCount(), 0);
        EXPECT_EQ(log.Count("the coin flight needs CoinPrefab"), c.warnings);
    }
}

TEST_F(CoinFlight, AMemberThatGoesWhileAnotherComponentRunsItsFlightIsNotCompleted) {
    // Gone while coins are still being cloned, and while the flight waits for the last coin.
    for (const int framesBefore : {3, 20}) {
        SCOPED_TRACE(framesBefore);
        Build({});
        flight->SpawnCoinCount = 5;
        // The flight runs on another object, as the ads manager runs the claim's.
        GameObject* runner = scene.CreateGameObject("Runner");
        auto* host = runner->AddComponent<FlightProbe>(Rules{});
        StartSequence(host, flight->SpawnCoins());
        Frames(framesBefore);
        Destroy(flight->gameObject());
        Frames(120);
        EXPECT_EQ(SequenceRunner::Of(scene).runningCount(), 0u);
        EXPECT_EQ(host->completions, 0);
    }
}

}  // namespace
