// The screens' paths as a player walks them, each row a way a player used to lose or gain what the
// screens promised: the chest's back button, the keys a box spends, the sound switch and the music,
// the failed screen's countdown under the skip video; what the economy and the menu report to
// analytics on the way; and what each payment stores with it, at once, for a kill at the next
// moment to find (what is stored when a frame ends is what the next save writes).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "ui/ScreenFixture.h"
#include "ui/UIChestReward.h"
#include "ui/UILevelFailed.h"
#include "ui/UILevelSuccess.h"
#include "ui/UIMainMenu.h"
#include "ui/UIPopupSettings.h"
#include "ui/UIStore.h"

namespace {

class ScreenPaths;

struct PathCase {
    const char* name;
    /// How the videos end, and how long they run (real seconds).
    AdScript script;
    float videoSeconds;
    std::function<void(ScreenPaths&)> walk;
};

class ScreenPaths : public ScreenChange, public ::testing::WithParamInterface<PathCase> {
public:
    // The rows walk the screens with the fixture's own helpers.
    using ScreenChange::Frames;
    using ScreenChange::FramesUntilShown;
    using ScreenChange::HudShown;
    using ScreenChange::Menu;
    using ScreenChange::ProgressionStarts;
    using ScreenChange::Request;
    using ScreenChange::RequestPopup;
    using ScreenChange::Shown;

    void SetUp() override {
        // The ads manager listens to the network it finds at start.
        AdNetworkOptions options;
        options.script = GetParam().script;
        options.videoSeconds = GetParam().videoSeconds;
        PlatformServices::SetAds(std::make_unique<AdNetwork>(options));
        ScreenChange::SetUp();
        loop.endOfFrame = [] {
            Resources::Tick();
            PlatformServices::Tick(Time::unscaledDeltaTime);
        };
        for (int frame = 0; frame < 120 && !PlatformServices::Ads().IsReady("rewardedVideo"); ++frame)
            Frames(1);
        FramesUntilLoadingCloses();
    }

    static int Level() { return LevelController::Instance->CurrentLevelIndex; }
    static void SetKeys(int keys) {
        AppValueController::Instance->KEY = keys;
        PrefsStore::SetInt("Key", keys);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }

    /// The chest opened with the menu's button, its intro played; boxes hold coins.
    UIChestReward* ChestFromTheMenu() {
        Menu()->SetTestChestButton();
        UIChestReward* chest = FramesUntilShown<UIChestReward>(240);
        if (!chest) return nullptr;
        chest->SkinRewardChance = 0.0f;
        Seconds(1.0f);
        return chest;
    }
    /// The failed screen shown and `seconds` of its countdown gone.
    UILevelFailed* FailedScreenAfter(float seconds) {
        Request(UIPrefabNames::UILevelFail);
        UILevelFailed* failed = FramesUntilShown<UILevelFailed>();
        Seconds(seconds);
        return failed;
    }
    static std::string Counter(const UILevelFailed& failed) { return failed.HeartCounterText->text; }
    static int StoredMoney() { return PrefsStore::GetInt("MONEY"); }
    static void HoldMoney(int money) {
        AppValueController::Instance->MONEY = money;
        PrefsStore::SetInt("MONEY", money);
    }
    /// A won level's screen: 15 coins at a multiplier of 2, and `held` keys, of which one is the
    /// run's, held but not stored yet.
    UILevelSuccess* LevelCompleteWith(int held) {
        AppValueController::Instance->MoneyRewardOnLevelEnd = 15;
        GameManager::Instance->RewardMultiplier = 2.0f;
        SetKeys(held - 1);
        AppValueController::Instance->KEY = held;
        GameManager::Instance->IsLevelSuccess = true;
        Request(UIPrefabNames::UILevelSuccess);
        return FramesUntilShown<UILevelSuccess>();
    }
    /// Resource events whose amount is 0.
    int ZeroResourceEvents() const {
        int zero = 0;
        for (const nlohmann::json& event : analytics->events())
            zero += event.value("category", "") == "resource" && event.value("amount", -1.0) == 0.0;
        return zero;
    }
    int ResourceEvents() const {
        int count = 0;
        for (const nlohmann::json& event : analytics->events())
            count += event.value("category", "") == "resource";
        return count;
    }
};

TEST_P(ScreenPaths, KeepWhatTheScreensPromise) {
    GetParam().walk(*this);
}

const PathCase kScreenCases[] = {
    {"TheChestOpenedFromTheMenuGoesBackOnTheSameLevel", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         const int level = t.Level();
         UIChestReward* chest = t.ChestFromTheMenu();
         ASSERT_NE(chest, nullptr);
         chest->SetBackButton();
         UIMainMenu* menu = t.FramesUntilShown<UIMainMenu>(240);
         ASSERT_NE(menu, nullptr);
         EXPECT_EQ(t.Level(), level);
         EXPECT_EQ(PrefsStore::GetInt("CurrentLevelIndex"), level);
         EXPECT_EQ(menu->LevelText->text, "LEVEL " + std::to_string(level));
     }},
    {"OneBoxSpendsOneKeyAndTheRestStayStored", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         t.SetKeys(3);
         UIChestReward* chest = t.ChestFromTheMenu();
         ASSERT_NE(chest, nullptr);
         chest->OpenBox(0);
         t.Seconds(5.0f);
         EXPECT_EQ(chest->KeyCountFor, 2);
         EXPECT_EQ(AppValueController::Instance->KEY, 2);
         EXPECT_EQ(PrefsStore::GetInt("Key"), 2);
         chest->SetBackButton();
         ASSERT_NE(t.FramesUntilShown<UIMainMenu>(240), nullptr);
         EXPECT_EQ(PrefsStore::GetInt("Key"), 2);
     }},
    {"TheSoundSwitchTurnsTheMusicOffAndTheNextStartKeepsItOff", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         t.RequestPopup(UIPrefabNames::UIPopupSettings);
         UIPopupSettings* popup = t.FramesUntilShown<UIPopupSettings>();
         ASSERT_NE(popup, nullptr);
         AudioSource* music = SoundManager::Instance->MusicSource.Get();
         ASSERT_NE(music, nullptr);
         ASSERT_TRUE(music->enabled());
         popup->SetSoundButton();
         EXPECT_EQ(PrefsStore::GetString("SoundIndex"), "0");
         EXPECT_EQ(PrefsStore::GetString("MusicIndex"), "0");
         EXPECT_FALSE(music->enabled());
         // What the next start's sound manager does with the stored switch.
         music->SetEnabled(true);
         SoundManager::Instance->CheckSoundSystem();
         EXPECT_FALSE(music->enabled());
         popup->SetSoundButton();
         EXPECT_EQ(PrefsStore::GetString("MusicIndex"), "1");
         EXPECT_TRUE(music->enabled());
     }},
    {"AWatchedSkipVideoStopsTheCountdownAndSkipsTheLevelOnce", AdScript::Finish, 5.0f,
     [](ScreenPaths& t) {
         const int level = t.Level();
         UILevelFailed* failed = t.FailedScreenAfter(7.0f);
         ASSERT_NE(failed, nullptr);
         EXPECT_EQ(t.Counter(*failed), "3");
         failed->SetRewardButton();
         // Past the moment the countdown would have run out, the video still plays over the screen.
         t.Seconds(4.5f);
         ASSERT_EQ(t.Shown<UILevelFailed>(), failed);
         EXPECT_EQ(t.Counter(*failed), "3");
         EXPECT_EQ(t.Level(), level);
         UIMainMenu* menu = t.FramesUntilShown<UIMainMenu>(240);
         ASSERT_NE(menu, nullptr);
         t.Seconds(3.0f);
         EXPECT_EQ(t.Level(), level + 1);
         EXPECT_EQ(t.Menu(), menu);
         EXPECT_EQ(menu->LevelText->text, "LEVEL " + std::to_string(level + 1));
     }},
    {"AClosedSkipVideoReturnsToTheCountdownWhereItStopped", AdScript::Skip, 8.0f,
     [](ScreenPaths& t) {
         const int level = t.Level();
         UILevelFailed* failed = t.FailedScreenAfter(7.0f);
         ASSERT_NE(failed, nullptr);
         failed->SetRewardButton();
         // The video is closed half way, at 4 s; the countdown has not moved under it.
         t.Seconds(4.2f);
         ASSERT_EQ(t.Shown<UILevelFailed>(), failed);
         EXPECT_EQ(t.Counter(*failed), "3");
         t.Seconds(1.0f);
         EXPECT_EQ(t.Counter(*failed), "2");
         EXPECT_EQ(t.Level(), level);
     }},
};

INSTANTIATE_TEST_SUITE_P(ScreensAndEconomy, ScreenPaths, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

const PathCase kAnalyticsCases[] = {
    {"ADeclineOfALevelWithoutCoinsReportsNoResource", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         AppValueController::Instance->MoneyRewardOnLevelEnd = 0;
         t.Request(UIPrefabNames::UILevelSuccess);
         UILevelSuccess* success = t.FramesUntilShown<UILevelSuccess>();
         ASSERT_NE(success, nullptr);
         const int before = t.ResourceEvents();
         success->SetNoThanksButton();
         t.Seconds(1.0f);
         EXPECT_EQ(t.ResourceEvents(), before);
         EXPECT_EQ(t.ZeroResourceEvents(), 0);
     }},
    {"AChestBoxWithoutCoinsReportsNoResource", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         t.SetKeys(1);
         UIChestReward* chest = t.ChestFromTheMenu();
         ASSERT_NE(chest, nullptr);
         // However the random addition falls, the box holds nothing.
         chest->Rewards = {-100};
         chest->OpenBox(0);
         t.Seconds(5.0f);
         EXPECT_EQ(AppValueController::Instance->RewardedCoin, 0);
         EXPECT_EQ(t.ZeroResourceEvents(), 0);
     }},
    {"TwoTapsOnTheMenuReportOneStart", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         UIMainMenu* menu = t.Menu();
         ASSERT_NE(menu, nullptr);
         menu->SetPlayButton();
         t.Frames(1);
         ASSERT_EQ(t.Menu(), menu);
         menu->SetPlayButton();
         t.Seconds(1.0f);
         EXPECT_TRUE(t.HudShown());
         EXPECT_EQ(t.ProgressionStarts(), 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Analytics, ScreenPaths, ::testing::ValuesIn(kAnalyticsCases),
                         [](const auto& info) { return std::string(info.param.name); });

const PathCase kPaymentCases[] = {
    {"TheStoresPriceIsStoredWithTheSkinItUnlocks", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         t.HoldMoney(20000);
         t.Request(UIPrefabNames::UIShop);
         UIStore* store = t.FramesUntilShown<UIStore>(240);
         ASSERT_NE(store, nullptr);
         t.Seconds(1.0f);
         const int unlocked = PrefsStore::GetInt("HaveItemsCount");
         store->SetUnlockRandomButton();
         t.Frames(1);
         ASSERT_TRUE(store->AnimationTimerActive);
         EXPECT_EQ(t.StoredMoney(), 20000 - 4500);
         EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), unlocked + 1);
     }},
    {"AClaimIsStoredWithTheLevelItAdvancesAndTheRunsKeys", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         const int level = t.Level();
         const int money = t.StoredMoney();
         UILevelSuccess* success = t.LevelCompleteWith(2);
         ASSERT_NE(success, nullptr);
         success->SetRewardButton();
         for (int frame = 0; frame < 60 && t.StoredMoney() == money; ++frame)
             t.Frames(1);
         // The coins have only begun to fly.
         ASSERT_EQ(t.Shown<UILevelSuccess>(), success);
         EXPECT_EQ(t.StoredMoney(), money + 60);
         EXPECT_EQ(PrefsStore::GetInt("CurrentLevelIndex"), level + 1);
         EXPECT_EQ(PrefsStore::GetInt("Key"), 2);
         ASSERT_NE(t.FramesUntilShown<UIMainMenu>(600), nullptr);
         EXPECT_EQ(t.Level(), level + 1);
         EXPECT_EQ(t.StoredMoney(), money + 60);
     }},
    {"ADeclineWithThreeKeysIsStoredWithItsLevelBeforeTheChest", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         const int level = t.Level();
         const int money = t.StoredMoney();
         UILevelSuccess* success = t.LevelCompleteWith(3);
         ASSERT_NE(success, nullptr);
         success->SetNoThanksButton();
         success->SetNoThanksButton();
         ASSERT_NE(t.FramesUntilShown<UIChestReward>(240), nullptr);
         EXPECT_EQ(t.StoredMoney(), money + 30) << "paid once";
         EXPECT_EQ(PrefsStore::GetInt("CurrentLevelIndex"), level + 1);
         EXPECT_EQ(PrefsStore::GetInt("Key"), 3);
         t.Shown<UIChestReward>()->SetBackButton();
         ASSERT_NE(t.FramesUntilShown<UIMainMenu>(240), nullptr);
         EXPECT_EQ(t.Level(), level + 1);
     }},
    {"AChestBoxIsPaidWithTheKeyItSpends", AdScript::Finish, 0.2f,
     [](ScreenPaths& t) {
         t.SetKeys(3);
         UIChestReward* chest = t.ChestFromTheMenu();
         ASSERT_NE(chest, nullptr);
         const int money = t.StoredMoney();
         chest->OpenBox(4);
         const Text* label = chest->ItemContentParent->GetChild(4)
                                 ->GetChild(0)
                                 ->GetChild(1)
                                 ->GetChild(2)
                                 ->gameObject()
                                 ->GetComponent<Text>();
         const int amount = std::stoi(label->text);
         EXPECT_EQ(t.StoredMoney(), money + amount);
         EXPECT_EQ(PrefsStore::GetInt("Key"), 2);
         // The flight counts the coins in and pays nothing more.
         t.Seconds(5.0f);
         EXPECT_EQ(t.StoredMoney(), money + amount);
         EXPECT_EQ(AppValueController::Instance->MONEY, money + amount);
     }},
};

INSTANTIATE_TEST_SUITE_P(Payments, ScreenPaths, ::testing::ValuesIn(kPaymentCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
