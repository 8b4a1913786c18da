#pragma once
// The reward coin flight: when a screen pays coins, a burst of coin images springs out of its reward
// button, scatters around it, then flies to the coin counter while the counter counts up; when the
// last coin has finished, the screen's completion step runs. Every screen with a flight derives from
// this class, which holds the flight's designer fields and its one set of per-frame rules; a member
// says only how it differs, in its Rules, its counter, its input blocker and its completion.
//
// A member, and how it is started (Rules are fixed when the member is made):
//
//     // Level complete: all in the coin parent's local frame; the counter runs
//     // up to the balance the claim has just made.
//     UILevelSuccess() : RewardCoinFlight({.scatter = CoinSpace::Local, .fly = CoinSpace::Local}) {}
//     GameObject* InputBlocker() const override { return RayLimiterImage; }
//     CoinCounter Counter() const override {
//         return {CoinCountText, MONEY - ClaimReward(), MONEY, "", 1.5f};
//     }
//     void OnCoinAnimationComplete() override { /* next level, menu; the blocker stays */ }
//
//     // Store: world positions throughout; the counter takes a full second, no prefix.
//     UIStore() : RewardCoinFlight({.scatter = CoinSpace::World, .fly = CoinSpace::World}) {}
//     CoinCounter Counter() const override {
//         return {CoinCountText, FirstTempMoney, FirstTempMoney + StoreItemMoneyCost, "", 1.0f};
//     }
//     void OnCoinAnimationComplete() override { /* unlock button, UIUpdate, hide RayLimiterImage */ }
//
//     // Chest item: scatter in world positions, fly in the local frame, each coin is destroyed on
//     // arrival and the counter is rewritten without prefix after its flight.
//     UICoinAnimation() : RewardCoinFlight({.scatter = CoinSpace::World, .fly = CoinSpace::Local,
//                                           .destroyOnArrival = true, .rewriteAfterFly = true}) {}
//     CoinCounter Counter() const override {   // read as each coin starts
//         return {CoinCountText, MONEY - RewardedCoin, MONEY, WhichPlus, 1.5f};  // WhichPlus "" when chest
//     }
//     void OnCoinAnimationComplete() override {
//         if (chest) RewardedCoin = 0;  // the boxes paid when they opened; now they are counted in
//         RayBlockImage->SetActive(false);
//     }
//
//     StartSequence(this, SpawnCoins());                  // the chest runs its own flight
//     StartSequence(AdsManager, screen->SpawnCoins());    // level complete and store: the ads manager
//
// Register a member's fields with REGISTER_COMPONENT(UIStore, RewardCoinFlight::WithFlightFields({its
// own fields})), so the flight's fields are listed once for every member. A member without a
// counter or a blocker (the level-failed screen) overrides neither.
//
// The scatter phase moves each coin toward the start point plus its random offset; the fly phase
// toward the middle of the end point's rect. "Local" works in the coin parent's local frame: the
// start point is the button's local position, so the coin parent and the button's parent must share
// one frame, and the fly target is the end point's middle seen from the coin parent. "World" works in
// screen pixels. A coin goes when its flight is done; each coin runs on the member, so the coins stop
// with its screen.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

struct FieldInfo;
class GameObject;
class Template;
class Text;
class Transform;

enum class CoinSpace { Local, World };

class RewardCoinFlight : public Component {
public:
    /// One coin image, cloned for each coin.
    Template* CoinPrefab = nullptr;
    /// The parent of the cloned coins.
    Ref<Transform> CoinsParent;
    /// Coins per flight; below 1 no coin flies and the completion follows at once.
    int SpawnCoinCount = 12;
    /// The start point: the reward button.
    Ref<Transform> RewardButtonRectTransform;
    /// The end point: the coin counter's icon.
    Ref<Transform> FinalTransform;
    /// Radius of the scatter around the start point, canvas units (pixels in world space).
    float CircleOffset = 160.0f;
    /// Fraction of the way to the scatter point covered per second while scattering.
    float FirstLerpSpeed = 8.0f;
    /// Fraction of the way to the end point covered per second while flying.
    float FinalLerpSpeed = 6.0f;
    /// Seconds of the scatter phase.
    float TimerCount = 1.0f;
    /// Longest seconds of the fly phase.
    float FinalTimerCount = 1.0f;
    /// One scatter offset per coin, drawn anew by every SpawnCoins.
    std::vector<Vector2> RandomPositions;

    /// What a member differs in, fixed when it is made.
    struct Rules {
        /// Where the start point, the scatter and the coins' moves while scattering are measured.
        CoinSpace scatter = CoinSpace::World;
        /// Where the fly target and the coins' moves while flying are measured.
        CoinSpace fly = CoinSpace::Local;
        /// A coin within 7 units of the end point is destroyed and ends its flight.
        bool destroyOnArrival = false;
        /// After its flight a coin writes its last value again, without the prefix.
        bool rewriteAfterFly = false;
    };

    /// The counter a coin writes while flying: `prefix` and from + (to - from) × f, f = fly clock ×
    /// `rate` clamped to 0..1, truncated to a whole number. No text, no counter.
    struct CoinCounter {
        Ref<Text> text;
        long long from = 0;
        long long to = 0;
        std::string prefix;
        float rate = 1.5f;
    };

    /// Clones and launches the coins 0.03 s apart, then runs the completion once the last coin has
    /// finished. Runs on whichever component starts it.
    Sequence SpawnCoins();
    /// Moves one cloned coin: the scatter phase, then the fly phase.
    Sequence CoinAnimation(GameObject* coin, int index);
    /// The member's completion step.
    virtual void OnCoinAnimationComplete() = 0;

    /// `own` followed by the flight's fields, for a member's registration.
    static std::vector<FieldInfo> WithFlightFields(std::vector<FieldInfo> own);

protected:
    explicit RewardCoinFlight(Rules rules) : rules_(rules) {}

    /// Shown when a flight starts; hiding it is the completion's business. None by default.
    virtual GameObject* InputBlocker() const { return nullptr; }
    /// Read as each coin starts to move. None by default.
    virtual CoinCounter Counter() const { return {}; }

private:
    /// Whether the designer data names everything a coin needs; logs once when it does not.
    bool CanFly() const;
    GameObject* CloneCoin();
    Vector2 StartPoint() const;
    Vector2 FlyTarget() const;

    Rules rules_;
};
