/*
 * Keeps the balances and the player record in memory in step with the preference store. One
 * instance claims the role in Awake and checks its designer values; LoadBalances brings in MONEY
 * and GOLD, and Start refreshes the record, reads the keys and works out the next unlock price.
 * Both currencies change through ChangeBalance, which tests the field and the stored value before
 * it writes both. The two queries reload their field from the store before they answer.
 */
#include "progress/AppValueController.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "gameplay/GameManager.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/SystemInfo.h"
#include "progress/PreferenceKeys.h"
#include "services/GameAnalyticsManager.h"
#include "services/LongLivedInstance.h"

REGISTER_COMPONENT(AppValueController, Field("LanguageSettingName", &AppValueController::LanguageSettingName),
                   Field("FirstRunApp", &AppValueController::FirstRunApp),
                   Field("ScreenWidthText", &AppValueController::ScreenWidthText),
                   Field("ScreenHeightText", &AppValueController::ScreenHeightText),
                   Field("ScreenWidth", &AppValueController::ScreenWidth),
                   Field("ScreenHeight", &AppValueController::ScreenHeight),
                   Field("MONEYName", &AppValueController::MONEYName),
                   Field("MONEY", &AppValueController::MONEY),
                   Field("GOLDName", &AppValueController::GOLDName), Field("GOLD", &AppValueController::GOLD),
                   Field("KEY", &AppValueController::KEY),
                   Field("COLLECTEDCIRCLEPARTS", &AppValueController::COLLECTEDCIRCLEPARTS),
                   Field("MoneyRewardOnLevelEnd", &AppValueController::MoneyRewardOnLevelEnd),
                   Field("StoreItemMoneyCost", &AppValueController::StoreItemMoneyCost),
                   Field("FirstItemMoneyCost", &AppValueController::FirstItemMoneyCost),
                   Field("AdsMoneyRewardOnLevelEndMultiplier",
                         &AppValueController::AdsMoneyRewardOnLevelEndMultiplier),
                   Field("RewardedCoin", &AppValueController::RewardedCoin),
                   Field("HaveItemMoneyMultiplier", &AppValueController::HaveItemMoneyMultiplier),
                   Field("QualityIndexText", &AppValueController::QualityIndexText),
                   Field("SoundIndexText", &AppValueController::SoundIndexText),
                   Field("MusicIndexText", &AppValueController::MusicIndexText),
                   Field("PrivacyLink", &AppValueController::PrivacyLink),
                   Field("InstagramLink", &AppValueController::InstagramLink),
                   Field("TwitterLink", &AppValueController::TwitterLink),
                   Field("playerData", &AppValueController::playerData),
                   Field("PlayerDataText", &AppValueController::PlayerDataText),
                   Field("LowMemoryWarning", &AppValueController::LowMemoryWarning));

namespace {

// Held in 64 bits so that a balance plus a fee can be compared with it before the sum is narrowed
// to int.
constexpr std::int64_t kLargestBalance = std::numeric_limits<int>::max();

bool InRange(std::int64_t balance) {
    return balance >= 0 && balance <= kLargestBalance;
}

}  // namespace

void AppValueController::Awake() {
    // The start-up chain loads the balances once, right after it made this manager.
    ClaimInstance(this);
    // Only the component that holds Instance after the claim is checked, so a duplicate's values
    // cannot stop the start.
    if (Instance == this) CheckEconomyBounds();
}

void AppValueController::CheckEconomyBounds() const {
    struct Bound {
        const char* field;
        // A pointer to member lets the one loop below read each field from this object.
        int AppValueController::*value;
        int lowest;
        int highest;
    };
    // Past these a claim would take coins, an unlock would pay, or sums would near int's range.
    constexpr int kMostCoins = 1000000;
    const Bound bounds[] = {
        {"MONEY", &AppValueController::MONEY, 0, kMostCoins},
        {"GOLD", &AppValueController::GOLD, 0, kMostCoins},
        {"KEY", &AppValueController::KEY, 0, GameManager::MaxKeyCount},
        {"MoneyRewardOnLevelEnd", &AppValueController::MoneyRewardOnLevelEnd, 0, kMostCoins},
        {"StoreItemMoneyCost", &AppValueController::StoreItemMoneyCost, 0, kMostCoins},
        {"FirstItemMoneyCost", &AppValueController::FirstItemMoneyCost, 0, kMostCoins},
        {"HaveItemMoneyMultiplier", &AppValueController::HaveItemMoneyMultiplier, 0, kMostCoins},
        {"AdsMoneyRewardOnLevelEndMultiplier", &AppValueController::AdsMoneyRewardOnLevelEndMultiplier, 1,
         100},
        {"RewardedCoin", &AppValueController::RewardedCoin, 0, kMostCoins},
    };
    for (const Bound& bound : bounds) {
        const int value = this->*bound.value;
        // Both limits are allowed: a multiplier of 1 or 100 passes, while 0 or 101 is reported
        // under the field's own path.
        DesignerCheck::Require(
            value >= bound.lowest && value <= bound.highest, *this, std::string("/") + bound.field,
            fmt::format("{} is not between {} and {}", value, bound.lowest, bound.highest));
    }
}

void AppValueController::OnDestroy() {
    ReleaseInstance(this);
}

// Seeds a missing key from its field and then reads it back, so a first run and later runs take
// the same path: with no key, a MONEY of 1000 is stored and read as 1000. The fields must still
// hold the template's values here, because they are what gets stored. A negative stored balance is
// taken as 0 in memory.
void AppValueController::LoadBalances() {
    if (!PrefsStore::HasKey(MONEYName)) PrefsStore::SetInt(MONEYName, MONEY);
    if (!PrefsStore::HasKey(GOLDName)) PrefsStore::SetInt(GOLDName, GOLD);
    MONEY = std::max(PrefsStore::GetInt(MONEYName), 0);
    GOLD = std::max(PrefsStore::GetInt(GOLDName), 0);
}

void AppValueController::Start() {
    if (Instance != this) return;
    // Loading first matters: saving at once would put the template's record over the stored one.
    PlayerDataSave(true);
    const GameManager* game = GameManager::Instance;
    // The key's name lives in GameManager, so without one KEY keeps its present value. A stored
    // count outside the range is pulled to the nearer end.
    if (game) KEY = std::clamp(PrefsStore::GetInt(game->KeyPlayerPrefString), 0, GameManager::MaxKeyCount);
    StoreItemMoneyCost = ComputeStoreItemMoneyCost();
}

// The count is widened first, so the product is computed in 64 bits before the clamp. With a first
// price of 4500 and an increase of 3100, two unlocks give 4500 + 2 * 3100 = 10700. A negative
// stored count is treated as none.
int AppValueController::ComputeStoreItemMoneyCost() const {
    const std::int64_t unlocked = std::max(PrefsStore::GetInt(PreferenceKeys::HaveItemsCount), 0);
    const std::int64_t cost = FirstItemMoneyCost + unlocked * HaveItemMoneyMultiplier;
    return static_cast<int>(std::clamp<std::int64_t>(cost, 0, kLargestBalance));
}

// Parses into a local record, so an empty or unreadable text leaves playerData as it was.
void AppValueController::PlayerDataGet() {
    const std::string text = PrefsStore::GetString(PlayerDataText);
    if (text.empty()) return;
    PlayerData read;
    std::string error;
    if (!FromJson(text, read, &error)) {
        // The text must be set aside here, because PlayerDataSave overwrites PlayerDataText right
        // after this returns.
        KeepDamagedPlayerData(text, error);
        return;
    }
    if (read.AvatarIndex.empty()) {
        read.AvatarIndex.push_back('0');
        // The repair is stored at once, so it lasts even when the caller only reads.
        PrefsStore::SetString(PlayerDataText, ToJson(read));
    }
    playerData = read;
}

// There is a single slot for this, so a later damaged text replaces an earlier one.
void AppValueController::KeepDamagedPlayerData(const std::string& text, const std::string& error) {
    PrefsStore::SetString(PreferenceKeys::DamagedPlayerData, text);
    spdlog::warn("saved player record is damaged ({}); kept it under \"{}\" and started a fresh one", error,
                 PreferenceKeys::DamagedPlayerData);
}

// Without `update` the record in memory replaces the stored one unread. The device id is set after
// the load, so a stored id never survives a save.
void AppValueController::PlayerDataSave(bool update) {
    if (update) PlayerDataGet();
    const std::string& device = SystemInfo::deviceUniqueIdentifier;
    playerData.DeviceID = device.empty() ? "unknown" : device;
    PrefsStore::SetString(PlayerDataText, ToJson(playerData));
}

// Gives no value when the payment is refused, and then neither the field nor the store has
// changed. The stored balance is the base of the sum and the field is only tested, so a field that
// drifted is corrected: with 500 in the field, 300 stored and a fee of -200, both end at 100.
std::optional<int> AppValueController::ChangeBalance(int& balance, const std::string& key, int fee) {
    if (static_cast<std::int64_t>(balance) + fee < 0) return std::nullopt;
    const std::int64_t stored = std::max(PrefsStore::GetInt(key), 0);
    if (stored + fee < 0) {
        spdlog::warn("refused {} {}: the stored balance cannot cover it", fee, key);
        return std::nullopt;
    }
    // A payout at the top fills the balance up to it.
    const std::int64_t after = std::min(stored + fee, kLargestBalance);
    balance = static_cast<int>(after);
    PrefsStore::SetInt(key, balance);
    // Can be less than the fee: a payout of 100 with room for only 30 gives 30.
    return static_cast<int>(after - stored);
}

bool AppValueController::GameMoneyEconomy(int fee) {
    const std::optional<int> applied = ChangeBalance(MONEY, MONEYName, fee);
    if (!applied) return false;
    // A fee of nothing (or a payout the full balance had no room for) moves no coins, so it is no
    // income or spending to report.
    if (*applied == 0) return true;
    // Reporting comes after the balance is stored, so a missing analytics manager does not change
    // the result. The sign of the fee tells income from spending, and the amount sent is the
    // signed change actually made.
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance) {
        analytics->AnalyticBalanceVirtualEconomy(fee >= 1, EconomyCurrencies::Money,
                                                 static_cast<float>(*applied), EconomyItemType::Default,
                                                 "Money");
    }
    return true;
}

// A payment may empty the balance but not overdraw it: with 1000 stored, -1000 is accepted and
// -1001 is not.
bool AppValueController::GameMoneyEconomyIsEnoughMoneyForBuy(int fee) {
    MONEY = PrefsStore::GetInt(MONEYName);
    return fee >= 0 || InRange(static_cast<std::int64_t>(MONEY) + fee);
}

bool AppValueController::GameGoldEconomy(int fee) {
    // A change of 0 still counts as success, since the optional then holds a value; only a refusal
    // leaves it empty.
    return ChangeBalance(GOLD, GOLDName, fee).has_value();
}

bool AppValueController::GameGoldEconomyIsEnoughGoldForBuy(int fee) {
    GOLD = PrefsStore::GetInt(GOLDName);
    return fee >= 0 || InRange(static_cast<std::int64_t>(GOLD) + fee);
}
