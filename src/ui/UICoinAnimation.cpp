/*
 * Runs the counter side of a coin flight and closes the chest's uncounted total when the flight
 * ends. SetRewardButton picks the prefix and range for the place of use and then starts the coin
 * sequence. While it runs, Counter works from the shared profile's MONEY and RewardedCoin, so
 * RewardedCoin must stay untouched until OnCoinAnimationComplete clears it.
 */
#include "ui/UICoinAnimation.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"

REGISTER_COMPONENT(UICoinAnimation,
                   RewardCoinFlight::WithFlightFields(
                       {Field("RayBlockImage", &UICoinAnimation::RayBlockImage),
                        Field("succses", &UICoinAnimation::succses), Field("shop", &UICoinAnimation::shop),
                        Field("chest", &UICoinAnimation::chest),
                        Field("WhichPlus", &UICoinAnimation::WhichPlus),
                        Field("CoinCountText", &UICoinAnimation::CoinCountText)}));

void UICoinAnimation::SetRewardButton() {
    const AppValueController* profile = AppValueController::Instance;
    const int money = profile ? profile->MONEY : 0;
    if (shop) {
        WhichPlus = "+";
        firstCount = money;
    }
    if (succses) WhichPlus = "+";
    // The boxes have already paid, so the start is found by going back: a balance of 500 with 120
    // uncounted runs from 380 to 500.
    if (chest) {
        WhichPlus.clear();
        firstCount = money - (profile ? profile->RewardedCoin : 0);
        finalCount = money;
    }
    StartSequence(this, SpawnCoins());
}

RewardCoinFlight::CoinCounter UICoinAnimation::Counter() const {
    // Read as each coin starts: boxes opened meanwhile raise the end of the count. The boxes have
    // paid already, so the count runs up to the balance.
    const AppValueController* profile = AppValueController::Instance;
    // Widened before the subtraction, so the difference cannot overflow an int.
    const long long money = profile ? profile->MONEY : 0;
    const long long uncounted = profile ? profile->RewardedCoin : 0;
    return {CoinCountText, money - uncounted, money, WhichPlus, 1.5f};
}

void UICoinAnimation::OnCoinAnimationComplete() {
    AppValueController* profile = AppValueController::Instance;
    // With the total at zero, the next chest flight starts from the full balance.
    if (chest && profile) profile->RewardedCoin = 0;
    if (GameObject* blocker = RayBlockImage.Get()) blocker->SetActive(false);
}
