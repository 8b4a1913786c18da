// The chest screen as a player meets it: the shipped template shown by the screen manager, boxes and
// buttons pressed through the pointer's path, the key video's notification arriving from the network.

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "ui/ScreenFixture.h"
#include "ui/UIChestReward.h"
#include "ui/UICoinAnimation.h"
#include "ui/UIStore.h"

namespace {

// Runs the chest screen through taps, key refills, coin flights and skin rewards. ShowChest, or
// the menu test's own wait, sets the `chest` pointer that the box and key helpers read unchecked,
// so a test asserts it is not null before going on. A coin box is paid into MONEY at the tap, and
// the same sum stays in RewardedCoin until the flight has counted it in. That is why tests read
// Pending right after a tap and run SettleFlights before they expect 0. ChestSkins adds a store
// template of its own, so that a box can hold a skin.
class ChestScreen : public ScreenChange {
protected:
    /// The chest shown with `keys` held (in memory and in storage) and its intro played.
    UIChestReward* ShowChest(int keys) {
        // The keys are in place before the request, so the screen finds them when it comes up.
        SetKeys(keys);
        Request(UIPrefabNames::UIChestReward);
        // Null if the chest has not come up within 240 frames; the caller has to assert the
        // result.
        chest = FramesUntilShown<UIChestReward>(240);
        Frames(40);
        // Boxes hold coins here; the store's skins are the business of ChestSkins.
        if (chest) chest->SkinRewardChance = 0.0f;
        return chest;
    }
    // Writes memory and storage together, so a test that finds them different afterwards knows the
    // screen caused it.
    static void SetKeys(int keys) {
        AppValueController::Instance->KEY = keys;
        PrefsStore::SetInt("Key", keys);
    }

    GameObject* Box(int index) const { return chest->ItemContentParent->GetChild(index)->gameObject(); }
    // The part of a box that appears when it opens: second child of the box's first child. Its own
    // third child is the label with the reward, so these indices follow the template's hierarchy
    // and have to change with it.
    Transform* Panel(int index) const { return Box(index)->transform()->GetChild(0)->GetChild(1); }
    bool IsOpen(int index) const { return Panel(index)->gameObject()->activeSelf(); }
    // Works for a box of coins only: std::stoi throws on a label without a leading number, such as
    // "NEW SKIN".
    int Amount(int index) const {
        return std::stoi(Panel(index)->GetChild(2)->gameObject()->GetComponent<Text>()->text);
    }
    int OpenCount() const {
        int open = 0;
        for (int i = 0; i < 9; ++i)
            open += IsOpen(i);
        return open;
    }
    // Counts the icons by the sprite they carry, which is what the player sees, and not by the
    // screen's own KeyCountFor.
    int LitKeys() const {
        int lit = 0;
        for (const Ref<GameObject>& key : chest->KeyObject)
            lit += key->GetComponent<Image>()->sprite == chest->KeyOnSprite;
        return lit;
    }
    static int Pending() { return AppValueController::Instance->RewardedCoin; }
    /// Long enough for every box opened so far to grow and fly its coins home.
    void SettleFlights() { Frames(60 * 5); }
    void PressButton(const Ref<Button>& button) { Tap(*button->gameObject()); }
    /// The key video, asked for by its button and then watched to the end.
    void WatchKeyVideo() {
        PressButton(chest->getKeyButton);
        // Hands the finished result straight to the ads manager under its rewarded placement, so
        // no video has to run its length.
        AdsManager::Instance->OnAdsDidFinish(AdsManager::Instance->RewardedPlacementId, ShowResult::Finished);
        Frames(1);
    }
    /// The amount must lie within what the designer's rewards can give.
    void ExpectWithinRewards(int amount) const {
        // Widens the smallest and largest reward by the random addition: rewards of 100 and 200
        // would allow 69 to 230. Rewards must not be empty, since minmax needs at least one
        // element.
        const auto [low, high] = std::ranges::minmax(chest->Rewards);
        EXPECT_GE(amount, low - 31);
        EXPECT_LE(amount, high + 30);
    }

    UIChestReward* chest = nullptr;
};

// One way of spending keys. `opened` is the number of boxes expected open at the end, by hand and
// at random together.
struct OpenCase {
    const char* name;
    int keys;
    /// Boxes tapped by hand, one after another, before the random unlock (if any) is pressed.
    int tapped;
    bool random;
    int opened;
};

class ChestOpening : public ChestScreen, public ::testing::WithParamInterface<OpenCase> {};

// Taps boxes 0, 1, 2 and so on, then lets the random unlock use the keys that are left, and
// finally compares the sum of the open labels with the change in MONEY.
TEST_P(ChestOpening, EachKeyOpensOneBoxThatShowsWhatItAdds) {
    const OpenCase& c = GetParam();
    ASSERT_NE(ShowChest(c.keys), nullptr);
    EXPECT_EQ(LitKeys(), c.keys);
    const int money = AppValueController::Instance->MONEY;
    for (int i = 0; i < c.tapped; ++i) {
        const int before = Pending();
        Tap(*Box(i));
        // Taken before SettleFlights, which brings the pending coins back to 0 and would hide what
        // this tap added.
        const int added = Pending() - before;
        // Tap i finds a key only while i is below the keys held. With 1 key and 3 taps, tap 0
        // leaves 0 keys, and taps 1 and 2 must add nothing.
        if (i < c.keys) {
            EXPECT_EQ(Amount(i), added) << i;
            // Each open spends one key, and storage holds what the icons show.
            EXPECT_EQ(PrefsStore::GetInt("Key"), c.keys - i - 1);
            EXPECT_EQ(AppValueController::Instance->KEY, c.keys - i - 1);
            EXPECT_EQ(chest->KeyCountFor, c.keys - i - 1);
            EXPECT_EQ(LitKeys(), c.keys - i - 1);
        } else {
            EXPECT_EQ(added, 0) << i;
        }
        // The flight keeps its ray block active while it runs, so it has to end before the next
        // box is tapped.
        SettleFlights();
    }
    if (c.random) {
        PressButton(chest->unlockRandomButton);
        SettleFlights();
    }
    EXPECT_EQ(OpenCount(), c.opened);
    int shown = 0;
    for (int i = 0; i < 9; ++i) {
        if (!IsOpen(i)) continue;
        ExpectWithinRewards(Amount(i));
        shown += Amount(i);
    }
    // Every coin a label shows has been credited, and nothing more.
    EXPECT_EQ(AppValueController::Instance->MONEY, money + shown);
    EXPECT_EQ(PrefsStore::GetInt("MONEY"), money + shown);
    EXPECT_EQ(Pending(), 0);
    if (c.opened == 0) {
        EXPECT_EQ(PrefsStore::GetInt("Key"), c.keys);
    }
}

// One random press spends all the keys left: 2 keys with 1 box tapped leave 1 for it, making 2
// open, while 3 untouched keys open 3 boxes at once.
INSTANTIATE_TEST_SUITE_P(Keys, ChestOpening,
                         ::testing::Values(OpenCase{"ThreeKeysByHand", 3, 3, false, 3},
                                           OpenCase{"TwoKeysOneByHandThenRandom", 2, 1, true, 2},
                                           OpenCase{"ThreeKeysAllRandom", 3, 0, true, 3},
                                           OpenCase{"MoreTapsThanKeys", 1, 3, false, 1},
                                           OpenCase{"NoKeysBoxesStayClosed", 0, 2, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three refills of 3 keys open 3, 6 and then 9 boxes. A fourth refill meets a full chest.
TEST_F(ChestScreen, TheKeyVideoRefillsThreeOpensThatNeverReopenABoxUntilAllNineAreOpen) {
    ASSERT_NE(ShowChest(0), nullptr);
    // -1 marks a box whose amount has not been noted yet.
    std::vector<int> amounts(9, -1);
    for (int refill = 1; refill <= 3; ++refill) {
        WatchKeyVideo();
        EXPECT_EQ(AppValueController::Instance->KEY, 3);
        EXPECT_EQ(PrefsStore::GetInt("Key"), 3);
        EXPECT_EQ(chest->KeyCountFor, 3);
        EXPECT_EQ(LitKeys(), 3);
        PressButton(chest->unlockRandomButton);
        SettleFlights();
        EXPECT_EQ(OpenCount(), 3 * refill);
        // UserCount lists the indices of the opened boxes; a set drops repeats, so equal sizes
        // mean that no index occurs twice.
        EXPECT_EQ(std::set<int>(chest->UserCount.begin(), chest->UserCount.end()).size(),
                  chest->UserCount.size())
            << "a box was opened twice";
        // The boxes of earlier refills stay open with what they showed.
        for (int i = 0; i < 9; ++i) {
            // The comparison comes before the update below, otherwise a changed label would
            // overwrite the amount it should be checked against.
            if (amounts[i] >= 0) {
                EXPECT_EQ(Amount(i), amounts[i]) << i;
            }
            if (IsOpen(i)) amounts[i] = Amount(i);
        }
    }
    // With every box open, the next press finds nothing to open and retires both buttons.
    WatchKeyVideo();
    PressButton(chest->unlockRandomButton);
    Frames(10);
    EXPECT_FALSE(chest->unlockRandomButton->interactable);
    EXPECT_FALSE(chest->getKeyButton->interactable);
    // With no box to open, the press must not spend any of the 3 keys just earned.
    EXPECT_EQ(chest->KeyCountFor, 3);
    EXPECT_FALSE(chest->BlockImage->gameObject()->activeSelf());
}

TEST_F(ChestScreen, AnOpenBoxIgnoresTapsAndTheBackButtonWaitsForItsPanel) {
    ASSERT_NE(ShowChest(3), nullptr);
    Tap(*Box(0));
    // Checked before the frames run, while the box is still opening; after the flight the button
    // has to work again.
    EXPECT_FALSE(chest->BackButton->interactable);
    SettleFlights();
    EXPECT_TRUE(chest->BackButton->interactable);
    const int money = AppValueController::Instance->MONEY;
    Tap(*Box(0));
    SettleFlights();
    // Only the first tap cost a key, 3 - 1 = 2, and box 0 is listed once.
    EXPECT_EQ(chest->KeyCountFor, 2);
    EXPECT_EQ(AppValueController::Instance->MONEY, money);
    EXPECT_EQ(chest->UserCount, std::vector<int>{0});
}

// Starts the flight on box 2 directly, without opening it, so the sums are fixed and not random.
TEST_F(ChestScreen, TheChestFlightCountsInWhatTheBoxesPaidWithoutPrefix) {
    ASSERT_NE(ShowChest(0), nullptr);
    AppValueController* profile = AppValueController::Instance;
    // The boxes paid 50 coins when they opened; the flight counts them in and pays nothing more.
    profile->GameMoneyEconomy(150 - profile->MONEY);
    profile->RewardedCoin = 50;
    UICoinAnimation* flight = Box(2)->GetComponent<UICoinAnimation>();
    ASSERT_NE(flight, nullptr);
    Text* counter = flight->CoinCountText.Get();
    flight->SetRewardButton();
    EXPECT_EQ(flight->WhichPlus, "");
    // The count starts at the balance less the pending coins, 150 - 50 = 100, and ends at the
    // balance itself.
    EXPECT_EQ(flight->firstCount, 100);
    EXPECT_EQ(flight->finalCount, 150);
    EXPECT_TRUE(flight->RayBlockImage->activeSelf());
    const std::string before = counter->text;
    // Ends when the flight lifts its ray block, or after 360 frames, so a flight that never ends
    // fails below and does not hang the test.
    for (int frame = 0; frame < 60 * 6 && flight->RayBlockImage->activeSelf(); ++frame) {
        Frames(1);
        if (!flight->RayBlockImage->activeSelf()) break;
        EXPECT_EQ(profile->MONEY, 150) << "paid again by the flight";
        // Until the counter first changes it still shows its earlier text, which need not lie
        // between 100 and 150.
        if (counter->text == before) continue;
        // std::stoi reads "+120" as 120, so a prefix has to be looked for in the text itself.
        ASSERT_EQ(counter->text.find('+'), std::string::npos);
        EXPECT_GE(std::stoi(counter->text), 100);
        EXPECT_LE(std::stoi(counter->text), 150);
    }
    EXPECT_EQ(counter->text, "150");
    EXPECT_EQ(profile->MONEY, 150);
    EXPECT_EQ(PrefsStore::GetInt("MONEY"), 150);
    EXPECT_EQ(profile->RewardedCoin, 0);
    EXPECT_FALSE(flight->RayBlockImage->activeSelf());
    Frames(2);
    EXPECT_EQ(flight->CoinsParent->childCount(), 0) << "coins stay after arriving";
}

TEST_F(ChestScreen, ABoxNearTheTopOfTheRangePaysWhatTheBalanceHasRoomForAndTheFlightCountsThatIn) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    ASSERT_NE(ShowChest(1), nullptr);
    AppValueController* profile = AppValueController::Instance;
    // Leaves room for exactly 10 coins. The box is worth more, so the balance stops at the largest
    // int, only 10 become pending, and the flight counts from kLargest - 10 to kLargest.
    profile->GameMoneyEconomy(kLargest - 10 - profile->MONEY);
    Tap(*Box(0));
    EXPECT_EQ(profile->MONEY, kLargest);
    EXPECT_EQ(PrefsStore::GetInt("MONEY"), kLargest);
    EXPECT_EQ(Pending(), 10);
    SettleFlights();
    const UICoinAnimation* flight = Box(0)->GetComponent<UICoinAnimation>();
    EXPECT_EQ(flight->firstCount, kLargest - 10);
    EXPECT_EQ(flight->finalCount, kLargest);
    EXPECT_EQ(flight->CoinCountText->text, std::to_string(kLargest));
    EXPECT_EQ(profile->MONEY, kLargest);
    EXPECT_EQ(Pending(), 0);
}

TEST_F(ChestScreen, TheMenuButtonOpensTheChestAndBackReturnsToTheSameLevel) {
    SetKeys(0);
    Tap(*Menu()->gameObject()->transform()->Find("BottomBar/ChestButton")->gameObject());
    chest = FramesUntilShown<UIChestReward>(240);
    ASSERT_NE(chest, nullptr);
    Frames(40);
    // Read before the back button is pressed and compared right after it, so a level advanced by
    // leaving the chest would show.
    const int level = LevelController::Instance->CurrentLevelIndex;
    PressButton(chest->BackButton);
    EXPECT_EQ(LevelController::Instance->CurrentLevelIndex, level);
    EXPECT_NE(FramesUntilShown<UIMainMenu>(240), nullptr);
    EXPECT_EQ(Shown<UIChestReward>(), nullptr);
}

// A key count outside 0 to 3 and the number of boxes it may open.
struct OddKeys {
    int held;
    int opens;
};

class ChestOddKeys : public ChestScreen, public ::testing::WithParamInterface<OddKeys> {};

TEST_P(ChestOddKeys, KeysOutsideZeroToThreeOpenNoMoreThanThreeBoxes) {
    ASSERT_NE(ShowChest(GetParam().held), nullptr);
    EXPECT_EQ(chest->KeyCountFor, GetParam().opens);
    EXPECT_EQ(LitKeys(), GetParam().opens);
    PressButton(chest->unlockRandomButton);
    SettleFlights();
    EXPECT_EQ(OpenCount(), GetParam().opens);
    EXPECT_GE(AppValueController::Instance->MONEY, 0);
}

/// A store whose shipped dataset has one skin unlocked and two locked, in two categories.
class ChestSkins : public ChestScreen {
protected:
    void SetUp() override {
        // The base fixture comes up first; the store made here is only handed to a chest later, by
        // ShowChestWithSkins.
        ChestScreen::SetUp();
        auto root = std::make_unique<GameObject>("UIShop");
        root->AddComponent<UIStore>()->storesSave = {
            {{"Classic", {Item("Default", true), Item("Candy", false)}}, {"Shiny", {Item("Gold", false)}}}};
        store = std::make_unique<Template>("UIShop", "test store", std::move(root));
    }
    // The one flag fills both booleans of the item, so isBuyed follows `unlocked`.
    static Items Item(const std::string& name, bool unlocked) {
        return {name, name, unlocked, unlocked, 0, {}};
    }
    UIChestReward* ShowChestWithSkins(int keys) {
        if (!ShowChest(keys)) return nullptr;
        // Set after ShowChest, which puts the skin chance at 0. The chest gets a plain pointer,
        // and the fixture keeps the ownership.
        chest->StoreTemplate = store.get();
        chest->SkinRewardChance = 1.0f;
        return chest;
    }
    // Reads the dataset from storage, not from the template, so it shows what the chest has saved.
    // Names come out category by category, in item order.
    static std::vector<std::string> Unlocked() {
        Stores stored;
        EXPECT_TRUE(FromJson(PrefsStore::GetString("UIStoreItems"), stored));
        std::vector<std::string> names;
        for (const Category& category : stored.categories) {
            for (const Items& item : category.items) {
                if (item.isBuyed) names.push_back(item.ItemName);
            }
        }
        return names;
    }

    std::unique_ptr<Template> store;
};

TEST_F(ChestSkins, OneBoxAVisitHoldsALockedSkinWhichTheStoreThenCountsAsUnlocked) {
    ASSERT_NE(ShowChestWithSkins(3), nullptr);
    const int money = AppValueController::Instance->MONEY;
    // Drops the sounds of showing the screen, leaving only those that follow the tap.
    AudioSystem::ClearCalls();
    Tap(*Box(0));
    EXPECT_EQ(Panel(0)->GetChild(2)->gameObject()->GetComponent<Text>()->text, "NEW SKIN");
    EXPECT_EQ(Pending(), 0);
    const std::vector<std::string> unlocked = Unlocked();
    ASSERT_EQ(unlocked.size(), 2u);
    // "Default" comes first in the dataset, so index 1 is the new skin, whether the draw fell on
    // Candy or Gold.
    EXPECT_NE(unlocked[1], "Default");
    EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), 1);
    EXPECT_EQ(AppValueController::Instance->StoreItemMoneyCost, 4500 + 3100);
    SettleFlights();
    EXPECT_TRUE(chest->BackButton->interactable);
    // The box opens with the chest's sound and the skin it held arrives with the unlock's.
    std::vector<std::string> played;
    for (const AudioCall& call : AudioSystem::calls()) {
        if (call.kind == AudioCall::Kind::Play && !call.music) played.push_back(call.clip);
    }
    EXPECT_NE(std::find(played.begin(), played.end(), "Sound/ChestOpen"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "Sound/Unlock"), played.end());
    // The next box of the visit holds coins again.
    Tap(*Box(1));
    const int amount = Amount(1);
    ExpectWithinRewards(amount);
    SettleFlights();
    // The skin paid no coins, so the balance grows by the second box alone. The skin chance is
    // still 1, so unchanged unlocks show that a visit gives one skin at most.
    EXPECT_EQ(AppValueController::Instance->MONEY, money + amount);
    EXPECT_EQ(Unlocked(), unlocked);
}

TEST_F(ChestSkins, WithEverySkinUnlockedEveryBoxHoldsCoins) {
    // The stored dataset has every skin unlocked while the template still has Candy and Gold
    // locked; the chest has to go by the stored one.
    Stores all = {
        {{"Classic", {Item("Default", true), Item("Candy", true)}}, {"Shiny", {Item("Gold", true)}}}};
    PrefsStore::SetString("UIStoreItems", ToJson(all));
    ASSERT_NE(ShowChestWithSkins(1), nullptr);
    Tap(*Box(0));
    ExpectWithinRewards(Amount(0));
    EXPECT_EQ(Pending(), Amount(0));
    EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), 0);
}

// 7 and 1000000 are cut to 3, and -4 is raised to 0.
INSTANTIATE_TEST_SUITE_P(Held, ChestOddKeys,
                         ::testing::Values(OddKeys{7, 3}, OddKeys{-4, 0}, OddKeys{1000000, 3}));

}  // namespace
