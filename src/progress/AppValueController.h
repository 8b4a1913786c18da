#pragma once
// The one keeper of the player's economy and profile: the coin balance and its money operation,
// the second currency, the chest keys, what the end of a level hands to the result screens, the
// price of the next skin unlock, the player record, and the names of most preference keys.
// It is made once from its template, survives scene loads, and is the only writer of "MONEY".

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "progress/PlayerData.h"

class AppValueController : public Component {
public:
    static inline AppValueController* Instance = nullptr;

    /// Preference key of the chosen language.
    std::string LanguageSettingName = "Language";
    /// Preference key that marks the first-run set-up as done.
    std::string FirstRunApp = "FIRSTRUNAPP";
    std::string ScreenWidthText = "ScreenWidth";
    std::string ScreenHeightText = "ScreenHeight";
    /// Screen size in pixels as recorded at the first run.
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    std::string MONEYName = "MONEY";
    /// The coin balance; the default is the starting balance of a first run.
    int MONEY = 1000;
    std::string GOLDName = "GOLD";
    /// Second currency; nothing earns or spends it.
    int GOLD = 0;
    /// Chest keys held, 0..3.
    int KEY = 0;
    /// Ring parts collected in the level just won.
    int COLLECTEDCIRCLEPARTS = 0;
    /// Coins collected in the level just won.
    int MoneyRewardOnLevelEnd = 10;
    /// Price of the next random skin unlock, also the coins of the store's rewarded ad.
    int StoreItemMoneyCost = 4500;
    /// Price of the first unlock.
    int FirstItemMoneyCost = 4500;
    /// Factor shown on the level-complete screen's ad button.
    int AdsMoneyRewardOnLevelEndMultiplier = 2;
    /// Coins the chest's boxes have paid that their coin flight has not counted in yet.
    int RewardedCoin = 0;
    /// Price increase per unlocked skin.
    int HaveItemMoneyMultiplier = 3100;
    std::string QualityIndexText = "QualityIndex";
    std::string SoundIndexText = "SoundIndex";
    std::string MusicIndexText = "MusicIndex";
    /// The privacy policy: a page shipped in the game's data by file name, or a web address.
    std::string PrivacyLink = "privacy.html";
    std::string InstagramLink = "https://www.instagram.com/ringrollgame";
    std::string TwitterLink = "https://twitter.com/ringrollgame";
    /// The player record; holds the template's record until a stored one is read.
    PlayerData playerData;
    std::string PlayerDataText = "PlayerData";
    /// Set when the platform reports low memory.
    bool LowMemoryWarning = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Loads the balances, storing the starting ones when the store has none yet (first run).
    void LoadBalances();
    /// Loads the stored player record into playerData, repairing an empty AvatarIndex.
    void PlayerDataGet();
    /// With `update` loads first; then fills in the device id and stores playerData.
    void PlayerDataSave(bool update);
    /// Adds `fee` coins (negative to pay). A payment larger than the balance is refused (false,
    /// nothing changes); a payout past the largest balance fills it up to that and no further.
    bool GameMoneyEconomy(int fee);
    /// Refreshes MONEY from the store; true when the money operation would accept `fee` (every payout).
    bool GameMoneyEconomyIsEnoughMoneyForBuy(int fee);
    bool GameGoldEconomy(int fee);
    bool GameGoldEconomyIsEnoughGoldForBuy(int fee);
    /// First unlock price plus the stored "HaveItemsCount" times the increase, kept within range.
    int ComputeStoreItemMoneyCost() const;

private:
    /// Refuses the start when a designer's economy number is outside its sane range: coins, prices and
    /// rewards 0..1,000,000, keys 0..3, the claim's factor 1..100.
    void CheckEconomyBounds() const;
    /// The shared step of both currencies: checks `balance + fee`, stores the new balance and gives
    /// the amount it changed by.
    std::optional<int> ChangeBalance(int& balance, const std::string& key, int fee);
    void KeepDamagedPlayerData(const std::string& text, const std::string& error);
};
