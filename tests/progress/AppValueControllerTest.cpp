/*
 * Exercises the saved profile: coins, gold, the player record, keys and the unlock price. Most
 * tests write raw values into PrefsStore, let the profile load them through StartGame, Start or
 * LoadBalances, and then compare the live fields with what is stored again. Rounds of a loop share
 * PrefsStore and the profile, so a round overwrites what the one before left or counts from a new
 * baseline. Coin changes are also followed into a recording analytics service, installed before
 * the analytics manager is created.
 */
#include <limits>
#include <memory>

#include "gameplay/GameFixture.h"
#include "platform/data/JsonRecord.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/SystemInfo.h"
#include "progress/PreferenceKeys.h"
#include "services/GameAnalyticsManager.h"

namespace {

constexpr int kLargest = std::numeric_limits<int>::max();

class AppValueControllerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto recorder = std::make_unique<LocalAnalytics>();
        // Taken before the move below, which leaves `recorder` empty; PlatformServices then owns
        // the object and this pointer only looks at it.
        analytics = recorder.get();
        PlatformServices::SetAnalytics(std::move(recorder));
        MakeObject("GameAnalyticsManager", nullptr,
                   [](GameObject& o) { o.AddComponent<GameAnalyticsManager>(); });
    }
    /// Stores `balance` as the saved coins and loads it, as a start would.
    void HoldCoins(int balance) {
        PrefsStore::SetInt("MONEY", balance);
        profile->LoadBalances();
    }

    LocalAnalytics* analytics = nullptr;
};

}  // namespace

TEST_F(AppValueControllerTest, MoneyOperationRefusesAPaymentPastTheBalanceAndFillsAPayoutUpToTheTop) {
    // `flow` is null where no event may be sent; otherwise it is Source for coins gained and Sink
    // for coins spent.
    struct Case {
        int balance;
        int fee;
        bool accepted;
        int after;
        const char* flow;
    };
    // From kLargest - 5 a payout of 6 would overflow an int, so the balance stops at kLargest and
    // the event reports 5. The smallest int has no positive counterpart, so a check that simply
    // negated the fee would overflow; it must be refused like other payments past the balance.
    const Case cases[] = {
        {1000, 0, true, 1000, nullptr},
        {1000, 250, true, 1250, "Source"},
        {1000, -1000, true, 0, "Sink"},
        {1000, -1001, false, 1000, nullptr},
        {kLargest - 5, 5, true, kLargest, "Source"},
        {kLargest - 5, 6, true, kLargest, "Source"},
        {10, kLargest, true, kLargest, "Source"},
        {kLargest, kLargest, true, kLargest, nullptr},
        {kLargest, -kLargest, true, 0, "Sink"},
        {0, std::numeric_limits<int>::min(), false, 0, nullptr},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.balance << " + " << c.fee);
        HoldCoins(c.balance);
        const size_t eventsBefore = analytics->events().size();
        // Asked before the change, because afterwards the balance differs: once 1000 has been paid
        // from 1000, the same question would be answered against 0.
        EXPECT_EQ(profile->GameMoneyEconomyIsEnoughMoneyForBuy(c.fee), c.accepted);
        EXPECT_EQ(profile->GameMoneyEconomy(c.fee), c.accepted);
        EXPECT_EQ(profile->MONEY, c.after);
        EXPECT_EQ(PrefsStore::GetInt("MONEY"), c.after);
        // A change that moves no coins (a fee of nothing, a payout into a full balance) is accepted
        // but not reported; the report says what the balance took, not what was offered.
        ASSERT_EQ(analytics->events().size(), eventsBefore + (c.flow ? 1 : 0));
        if (!c.flow) continue;
        const nlohmann::json& event = analytics->events().back();
        EXPECT_EQ(event["flow"], c.flow);
        EXPECT_EQ(event["currency"], "Money");
        EXPECT_EQ(event["amount"].get<float>(), std::abs(static_cast<float>(c.after - c.balance)));
    }
}

TEST_F(AppValueControllerTest, FirstStartStoresTheStartingBalancesAndLaterStartsLoadThem) {
    EXPECT_EQ(PrefsStore::GetInt("MONEY"), 1000);
    EXPECT_TRUE(PrefsStore::HasKey("GOLD"));
    HoldCoins(37);
    EXPECT_EQ(profile->MONEY, 37);
    EXPECT_TRUE(profile->GameGoldEconomy(5));
    EXPECT_FALSE(profile->GameGoldEconomy(-6));
    EXPECT_EQ(PrefsStore::GetInt("GOLD"), 5);
}

TEST_F(AppValueControllerTest, StartUpRepairsAnEmptyAvatarIndexAndFillsTheDeviceId) {
    SystemInfo::deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
    PrefsStore::SetString(
        "PlayerData",
        R"({"ID":"p7","name":"Ada","VIP":true,"DeviceID":"old","LoginActive":true,"AvatarIndex":""})");
    StartGame();
    EXPECT_EQ(PrefsStore::GetString("PlayerData"),
              R"({"ID":"p7","name":"Ada","VIP":true,"DeviceID":"0123456789abcdef0123456789abcdef",)"
              R"("LoginActive":true,"AvatarIndex":"0"})");
    EXPECT_EQ(profile->playerData.name, "Ada");
}

TEST_F(AppValueControllerTest, RecordWithMissingMembersReadsThemAsEmptyAndAnEmptyDeviceIdAsUnknown) {
    SystemInfo::deviceUniqueIdentifier.clear();
    // A name in the live record before loading shows that an absent member is read as empty
    // instead of keeping the value already in memory.
    profile->playerData.name = "Template";
    PrefsStore::SetString("PlayerData", R"({"AvatarIndex":"4"})");
    StartGame();
    EXPECT_EQ(
        PrefsStore::GetString("PlayerData"),
        R"({"ID":"","name":"","VIP":false,"DeviceID":"unknown","LoginActive":false,"AvatarIndex":"4"})");
}

TEST_F(AppValueControllerTest, DamagedRecordIsKeptAsideAndReplacedByTheTemplateWithOneWarning) {
    // The kinds of damage are text that does not parse, a flag holding text, a whole number too
    // large for 64 bits, a number beyond the range of a double, and an array where an object
    // belongs.
    const char* damaged[] = {
        "{not json",         R"({"VIP":"yes"})", R"({"AvatarIndex":123456789012345678901234567890})",
        R"({"name":1e400})", R"([1,2,3])",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        PlayerData templateRecord;
        templateRecord.name = "Template";
        templateRecord.AvatarIndex = "0";
        profile->playerData = templateRecord;
        PrefsStore::SetString("PlayerData", text);
        LogCapture log;
        profile->PlayerDataSave(true);
        EXPECT_EQ(log.Count("player record is damaged"), 1);
        EXPECT_EQ(PrefsStore::GetString(PreferenceKeys::DamagedPlayerData), text);
        PlayerData stored;
        ASSERT_TRUE(FromJson(PrefsStore::GetString("PlayerData"), stored));
        EXPECT_EQ(stored.name, "Template");
        EXPECT_EQ(stored.AvatarIndex, "0");
    }
}

TEST_F(AppValueControllerTest, KeysReadOnceAtStartWithinZeroToThree) {
    struct Case {
        bool stored;
        int value;
        int held;
    };
    // The round without a stored key has to come first, because StoreKeys at the end of a round
    // writes one. Loading clamps: the largest int becomes 3 and -4 becomes 0.
    for (const Case c : {Case{false, 0, 0}, Case{true, 2, 2}, Case{true, kLargest, 3}, Case{true, -4, 0}}) {
        SCOPED_TRACE(c.value);
        if (c.stored) PrefsStore::SetInt("Key", c.value);
        profile->Start();
        EXPECT_EQ(profile->KEY, c.held);
        // A key picked up and a win neither wrap the count nor pass the cap.
        game->StartRun();
        // The picked-up key is counted apart from KEY until the win adds it: 2 held gives 3, while
        // 3 held stays 3.
        ++game->FakeKeyCount;
        game->OnLevelSuccess();
        EXPECT_EQ(profile->KEY, std::min(c.held + 1, 3));
        game->StoreKeys();
        EXPECT_EQ(PrefsStore::GetInt("Key"), profile->KEY);
        game->OnLevelStart();
    }
}

TEST_F(AppValueControllerTest, UnlockPriceFollowsTheStoredUnlockCountWithinRange) {
    struct Case {
        bool stored;
        int unlocked;
        int price;
    };
    // The price is 4500 plus 3100 per stored unlock, so 2 gives 10700. A negative count is priced
    // as 0, and a count whose product would overflow gives the largest int.
    for (const Case c : {Case{false, 0, 4500}, Case{true, 2, 4500 + 2 * 3100}, Case{true, -3, 4500},
                         Case{true, kLargest, kLargest}}) {
        SCOPED_TRACE(c.unlocked);
        if (c.stored) PrefsStore::SetInt(PreferenceKeys::HaveItemsCount, c.unlocked);
        profile->Start();
        EXPECT_EQ(profile->StoreItemMoneyCost, c.price);
    }
}

TEST_F(AppValueControllerTest, ASecondManagerRemovesItself) {
    const Ref<GameObject> second =
        MakeObject("SecondProfile", nullptr, [](GameObject& o) { o.AddComponent<AppValueController>(); });
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AppValueController::Instance, profile);
}

TEST_F(AppValueControllerTest, EveryKeyTheGameWritesIsInTheKeyTable) {
    StartGame();
    game->StartRun();
    game->OnLevelSuccess();
    profile->GameMoneyEconomy(10);
    // Pending writes are flushed first because Peek is given only the directory and reads what has
    // been written there.
    const Prefs::Snapshot written = [] {
        PrefsStore::FlushNow();
        return Prefs::Peek(PrefsStore::Instance().Dir());
    }();
    ASSERT_FALSE(written.values.empty());
    for (const auto& [key, value] : written.values) {
        const PreferenceKey* listed = PreferenceKeys::Find(key);
        ASSERT_NE(listed, nullptr) << key;
        // Index 2 is the text alternative of the stored value. Comparing the two answers checks
        // both ways: a text key holds text and a key of another type does not.
        EXPECT_EQ(listed->type == PreferenceType::Text, value.index() == 2) << key;
    }
}
