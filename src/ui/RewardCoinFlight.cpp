#include "ui/RewardCoinFlight.h"

#include <algorithm>
#include <string>

#include "platform/core/Core.h"
#include "platform/core/FieldTraits.h"
#include "platform/data/Template.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

/// Coins leave the button this many scaled seconds apart.
constexpr float kSpawnSpacing = 0.03f;
/// A coin this close to the end point has arrived.
constexpr float kArrivalDistance = 7.0f;

Vector2 PositionIn(CoinSpace space, const Transform& transform) {
    return Vector2(space == CoinSpace::Local ? transform.localPosition() : transform.position());
}

void SetPositionIn(CoinSpace space, Transform& transform, Vector2 position) {
    const Vector3 flat(position, 0.0f);
    if (space == CoinSpace::Local) {
        transform.SetLocalPosition(flat);
    } else {
        transform.SetPosition(flat);
    }
}

/// Covers `fraction` (clamped to 0..1) of the remaining way to `target`; the coin lies flat at z 0.
void Approach(CoinSpace space, Transform& coin, Vector2 target, float fraction) {
    const Vector2 at = PositionIn(space, coin);
    // The clamp keeps a slow frame from overshooting: at speed 8 a 0.2 s frame gives 1.6, which
    // becomes 1 and puts the coin exactly on the target.
    SetPositionIn(space, coin, at + (target - at) * std::clamp(fraction, 0.0f, 1.0f));
}

// With from 100, to 150 and rate 1.5, a clock of 0.5 s gives f = 0.75, and 37.5 is cut to 37, so
// 137 shows. `to` is reached after 1 / rate seconds, here about 0.67, and held from then on.
long long CounterValue(const RewardCoinFlight::CoinCounter& counter, float flyClock) {
    const double f = std::clamp(flyClock * counter.rate, 0.0f, 1.0f);
    return counter.from + static_cast<long long>(static_cast<double>(counter.to - counter.from) * f);
}

void Write(const RewardCoinFlight::CoinCounter& counter, const std::string& value) {
    if (Text* text = counter.text.Get()) text->text = value;
}

}  // namespace

std::vector<FieldInfo> RewardCoinFlight::WithFlightFields(std::vector<FieldInfo> own) {
    for (FieldInfo& field : std::vector<FieldInfo>{
             Field("CoinPrefab", &RewardCoinFlight::CoinPrefab),
             Field("CoinsParent", &RewardCoinFlight::CoinsParent),
             Field("SpawnCoinCount", &RewardCoinFlight::SpawnCoinCount),
             Field("RewardButtonRectTransform", &RewardCoinFlight::RewardButtonRectTransform),
             Field("FinalTransform", &RewardCoinFlight::FinalTransform),
             Field("CircleOffset", &RewardCoinFlight::CircleOffset),
             Field("FirstLerpSpeed", &RewardCoinFlight::FirstLerpSpeed),
             Field("FinalLerpSpeed", &RewardCoinFlight::FinalLerpSpeed),
             Field("TimerCount", &RewardCoinFlight::TimerCount),
             Field("FinalTimerCount", &RewardCoinFlight::FinalTimerCount),
             Field("RandomPositions", &RewardCoinFlight::RandomPositions)})
        own.push_back(std::move(field));
    return own;
}

bool RewardCoinFlight::CanFly() const {
    if (CoinPrefab && CoinsParent && RewardButtonRectTransform && FinalTransform) return true;
    LogOnce(gameObject()->name + " coin flight",
            "{}: the coin flight needs CoinPrefab, CoinsParent, RewardButtonRectTransform and "
            "FinalTransform; the coins are skipped",
            gameObject()->name);
    return false;
}

Sequence RewardCoinFlight::SpawnCoins() {
    // The flight may run on another component (the ads manager), so this member can go while it waits.
    const Ref<RewardCoinFlight> self(this);
    const int count = SpawnCoinCount;
    if (GameObject* blocker = InputBlocker()) blocker->SetActive(true);
    RandomPositions.clear();
    for (int i = 0; i < count; ++i)
        RandomPositions.push_back(Random::insideUnitCircle() * CircleOffset);
    // Without coins the completion still comes, so the blocker never locks the screen.
    if (count < 1 || !CanFly()) {
        OnCoinAnimationComplete();
        co_return;
    }
    // Each clone rests on the button for one spacing before it moves. With 12 coins, 11 are
    // launched here over about 0.33 s, and the last starts right after.
    for (int i = 0; i < count - 1; ++i) {
        GameObject* coin = CloneCoin();
        co_await WaitSeconds(kSpawnSpacing, "coin spacing");
        if (!self) co_return;
        StartSequence(this, CoinAnimation(coin, i));
    }
    // The completion follows the last coin, whatever the others are doing.
    co_await StartSequence(this, CoinAnimation(CloneCoin(), count - 1));
    if (self) OnCoinAnimationComplete();
}

GameObject* RewardCoinFlight::CloneCoin() {
    // The two scene references can disappear between coins. A null result is acceptable:
    // CoinAnimation ends at once on it, and the completion still follows. CoinPrefab was checked
    // by CanFly before the first clone.
    if (!CoinsParent || !RewardButtonRectTransform) return nullptr;
    GameObject* coin = Instantiate(*CoinPrefab, CoinsParent.Get());
    if (rules_.scatter == CoinSpace::Local) {
        coin->transform()->SetLocalPosition(RewardButtonRectTransform->localPosition());
    } else {
        coin->transform()->SetPosition(RewardButtonRectTransform->position());
    }
    return coin;
}

Vector2 RewardCoinFlight::StartPoint() const {
    const Transform* button = RewardButtonRectTransform.Get();
    return button ? PositionIn(rules_.scatter, *button) : Vector2(0.0f);
}

// The middle of the end point's rect, wherever its pivot sits (an icon pinned by its left edge) and
// whatever frames lie between it and the coins, so every coin lands on the icon itself.
Vector2 RewardCoinFlight::FlyTarget() const {
    const Transform* end = FinalTransform.Get();
    if (!end) return Vector2(0.0f);
    const Vector2 centre = RectTransform::ScreenRectOf(*end->gameObject()).center();
    if (rules_.fly == CoinSpace::World || !CoinsParent) return centre;
    return Vector2(CoinsParent->InverseTransformPoint(Vector3(centre, 0.0f)));
}

Sequence RewardCoinFlight::CoinAnimation(GameObject* coinObject, int index) {
    const Ref<GameObject> coin(coinObject);
    const CoinCounter counter = Counter();
    const auto offset = [this, index] {
        return index < static_cast<int>(RandomPositions.size()) ? RandomPositions[index] : Vector2(0.0f);
    };

    float scatterClock = 0.0f;
    for (bool scattering = true; scattering;) {
        if (!coin) co_return;
        scatterClock += Time::deltaTime;
        Approach(rules_.scatter, *coin->transform(), StartPoint() + offset(),
                 Time::deltaTime * FirstLerpSpeed);
        scattering = scatterClock < TimerCount;
        co_await NextFrame("coin scatter");
    }

    float flyClock = 0.0f;
    long long shown = 0;
    for (bool flying = true; flying;) {
        if (!coin) co_return;
        flyClock += Time::deltaTime;
        const Vector2 target = FlyTarget();
        Approach(rules_.fly, *coin->transform(), target, Time::deltaTime * FinalLerpSpeed);
        shown = CounterValue(counter, flyClock);
        Write(counter, counter.prefix + std::to_string(shown));
        if (rules_.destroyOnArrival &&
            glm::distance(PositionIn(rules_.fly, *coin->transform()), target) < kArrivalDistance) {
            Destroy(coin.Get());
            flying = false;
        }
        if (flyClock >= FinalTimerCount) flying = false;
        co_await NextFrame("coin fly");
    }

    // A coin that has done its flight goes, so none is left lying by the counter.
    if (coin) Destroy(coin.Get());
    if (rules_.rewriteAfterFly) Write(counter, std::to_string(shown));
    co_await NextFrame();
}
