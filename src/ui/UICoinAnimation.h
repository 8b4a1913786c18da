#pragma once
// The coin flight of one chest box: when the box's reward panel has grown, its coins spring out of
// the box, scatter around it and fly to the screen's coin counter, each destroyed as it arrives,
// while the counter counts up to the balance from the balance less the coins the boxes of this visit
// paid (RewardedCoin). When the last coin has finished, those coins are counted in.

#include <string>

#include "platform/core/Ref.h"
#include "ui/RewardCoinFlight.h"

class GameObject;
class Text;

class UICoinAnimation : public RewardCoinFlight {
public:
    UICoinAnimation()
        : RewardCoinFlight({.scatter = CoinSpace::World,
                            .fly = CoinSpace::Local,
                            .destroyOnArrival = true,
                            .rewriteAfterFly = true}) {
        TimerCount = 2.0f;
        FinalTimerCount = 2.0f;
    }

    /// Catches every touch while the coins fly.
    Ref<GameObject> RayBlockImage;
    /// Where the component is used, set in the template: level complete, store or chest.
    bool succses = false;
    bool shop = false;
    bool chest = false;
    /// The counter's prefix.
    std::string WhichPlus;
    /// The counter that counts while the coins fly.
    Ref<Text> CoinCountText;
    /// The counter's start and end as the flight was started.
    int firstCount = 0;
    int finalCount = 0;

    /// Sets the counter's prefix and range for where the component is used, then starts the flight.
    void SetRewardButton();
    /// A chest flight credits the coins won on this visit; the blocker goes.
    void OnCoinAnimationComplete() override;

protected:
    GameObject* InputBlocker() const override { return RayBlockImage; }
    CoinCounter Counter() const override;
};
