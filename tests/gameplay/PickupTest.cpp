/*
 * Checks what happens when the runner or a ring part touches a pickup. Tests create a pickup and
 * call its OnTriggerEnter directly with the chosen collider, so who touches it and how often is
 * exact. Frames then advance the effects: splashes are tracked in the game's ParticlesList, while
 * coin sprites sit under UITempTransform during their flight and under TrashTransform afterwards.
 */
#include "gameplay/Coin.h"
#include "gameplay/CoinRotator.h"
#include "gameplay/GameFixture.h"
#include "ui/UIGamePlay.h"

namespace {

class PickupTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeObject("UICanvas", nullptr, [](GameObject& o) { o.CreateChild("UITempTransform"); });
        // The HUD sits on a canvas of its own, as the screens do; the sprites fly to its coin icon.
        MakeObject("UIGamePlay", nullptr, [this](GameObject& o) {
            icon = o.CreateChild("CoinIcon");
            icon->transform()->SetPosition({600.0f, 1200.0f, 0.0f});
            o.AddComponent<UIGamePlay>()->CoinImageGameObject.Reset(icon);
        });
        splash = MakeTemplate("Splash", [](GameObject&) {});
        sprite = MakeTemplate("Sprite", [](GameObject&) {});
    }
    void StartWithCoins() {
        StartGame();
        game->StartRun();
        game->CoinSplashPrefab = splash;
        game->CoinSpritePrefab = sprite;
        game->CoinSpriteSpawnCount = 3;
    }
    template <class T>
    T* Pickup(float z) {
        T* pickup = nullptr;
        MakeObject("Pickup", nullptr, [&](GameObject& o) {
            pickup = o.AddComponent<T>();
            o.AddComponent<BoxCollider>()->isTrigger = true;
        });
        pickup->transform()->SetPosition({0.0f, 1.0f, z});
        return pickup;
    }
    Collider* RunnerCollider() const { return runner->GetComponent<Collider>(); }
    // Needs a ring that has collected at least one pickup; a fresh ring has only its pivot and no
    // left parts.
    Collider* PartCollider() const { return ring->LeftObjects.at(0)->GetComponent<Collider>(); }
    int Sprites() const { return ChildNamed("UITempTransform")->childCount(); }

    GameObject* icon = nullptr;
    Template* splash = nullptr;
    Template* sprite = nullptr;
};

}  // namespace

TEST_F(PickupTest, RingPartPickupIsTakenOnlyByTheRunnerAndRefusedDuringAComboOrWithAFullRing) {
    const struct {
        const char* name;
        bool byPart, combo, full, taken;
    } cases[] = {
        {"runner", false, false, false, true},
        {"ring part", true, false, false, false},
        {"combo", false, true, false, false},
        {"full ring", false, false, true, false},
    };
    StartGame();
    // Each refused row changes one condition of the accepted first row, so a failure points at a
    // single rule.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->OnLevelStart();
        game->StartRun();
        ring->CollectObjects(1);
        // Read after CollectObjects, so only the contact below can account for a difference.
        const int pickupsBefore = game->CollectedCirclePartCount;
        ring->ComboActive = c.combo;
        // Only the counts are raised; no parts are created, so the refusal must depend on the
        // counts.
        if (c.full) ring->LeftObjectsCount = ring->RightObjectsCount = 29;
        Coin* pickup = Pickup<Coin>(10.0f);
        pickup->OnTriggerEnter(c.byPart ? PartCollider() : RunnerCollider());
        EXPECT_EQ(pickup->gameObject()->IsAlive(), !c.taken);
        EXPECT_EQ(game->CollectedCirclePartCount, pickupsBefore + (c.taken ? 1 : 0));
        ring->ComboActive = false;
    }
}

TEST_F(PickupTest, ACoinIsTakenOnceByTheRunnerOrAPartAndSendsThreeSpritesATenthApart) {
    StartWithCoins();
    ring->CollectObjects(1);
    CoinRotator* coin = Pickup<CoinRotator>(5.0f);
    coin->OnTriggerEnter(PartCollider());
    // The second contact comes before any frame runs, when the coin is already inactive and moved
    // to the trash; it must add neither a coin nor a sprite.
    coin->OnTriggerEnter(RunnerCollider());
    EXPECT_EQ(game->CollectedCoinCount, 1) << "two colliders entering in one step count once";
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), game->TrashTransform);
    EXPECT_EQ(game->ParticlesList.size(), 1u);
    EXPECT_EQ(Sprites(), 1);
    // Three frames of 0.034 s make 0.102 s, just past one spawn interval of a tenth, so exactly
    // one more sprite appears.
    Frames(3, 0.034f);
    EXPECT_EQ(Sprites(), 2);
    Frames(3, 0.034f);
    EXPECT_EQ(Sprites(), 3);
    // Each flies half a second to the HUD's coin icon, then is put away.
    Frames(12, 0.034f);
    // Now 18 frames, or 0.612 s, have passed: the first sprite has landed, while the third,
    // started at about 0.2 s, is still flying. Six more frames bring 0.816 s, past the end of its
    // flight.
    EXPECT_LT(Sprites(), 3);
    Frames(6, 0.034f);
    EXPECT_EQ(Sprites(), 0);
    int landed = 0;
    for (const Transform* put : game->TrashTransform->children()) {
        // The trash also holds the coin, so sprites are picked out by the name of their template.
        if (put->gameObject()->name.starts_with("Sprite")) {
            ++landed;
            EXPECT_LT(glm::distance(put->position(), icon->transform()->position()), 1e-3f);
        }
    }
    EXPECT_EQ(landed, 3);
    // Brings the total to 64 frames, about 2.18 s, just past the splash's two seconds.
    Frames(40, 0.034f);
    EXPECT_TRUE(game->ParticlesList.empty()) << "a splash leaves the list two seconds after it was made";
}

TEST_F(PickupTest, AtMostFifteenSplashesLiveAtOnceAndAFailedRunShowsNone) {
    StartWithCoins();
    for (int i = 0; i < 20; ++i) {
        Pickup<CoinRotator>(5.0f + static_cast<float>(i))->OnTriggerEnter(RunnerCollider());
        // Twenty coins take 1 s in all, less than a splash's lifetime, so the 15 below comes from
        // the cap and not from expiry.
        Frames(1, 0.05f);
    }
    EXPECT_EQ(game->CollectedCoinCount, 20);
    EXPECT_EQ(game->ParticlesList.size(), 15u);
    Frames(60, 0.05f);
    EXPECT_TRUE(game->ParticlesList.empty());
    // The coin is still counted after the run has failed, but it makes no splash and no sprites.
    game->IsGameOver = true;
    Pickup<CoinRotator>(40.0f)->OnTriggerEnter(RunnerCollider());
    EXPECT_EQ(game->CollectedCoinCount, 21);
    EXPECT_TRUE(game->ParticlesList.empty());
    EXPECT_EQ(Sprites(), 0);
}
