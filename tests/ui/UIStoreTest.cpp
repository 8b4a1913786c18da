// The skin store on the shipped screen template over a small dataset of its own: the stored
// dataset and its mends, selecting, the random unlock and its price, the store's rewarded video,
// and the pictures of stored items.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"
#include "progress/StoreDataset.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/ServicesFixture.h"
#include "ui/UIStore.h"
#include "ui/UIStoreItemPrefab.h"

namespace {

// The initialiser follows the member order of Items: inspector name, ItemName, isSelected,
// isBuyed, Price, ItemSprite. Selection is derived from the name, so "Default" is the one selected
// item a test dataset can hold, whatever `unlocked` says.
Items Item(const std::string& name, bool unlocked, const std::string& picture) {
    return Items{name + " label", name, name == "Default", unlocked, 0, {picture}};
}

/// Two categories: Default (unlocked, selected), Neon and Candy locked; Gold locked alone.
Stores SmallDataset() {
    // Each item has a different picture, so a sprite seen in a cell tells which item it came from.
    // A change here must be repeated in SmallDatasetText.
    return Stores{
        {Category{"Classic",
                  {Item("Default", true, "coin"), Item("Neon", false, "star"), Item("Candy", false, "key")}},
         Category{"Shiny", {Item("Gold", false, "heart")}}}};
}

// SmallDataset() as the store writes it. The tests compare it as plain text, so member order and
// the absence of spaces count as much as the values.
const char* const SmallDatasetText =
    R"({"categories":[{"CategoryName":"Classic","items":[)"
    R"({"ItemInspectorName":"Default label","ItemName":"Default","isSelected":true,"isBuyed":true,"Price":0,)"
    R"("ItemSprite":{"instanceID":"coin"}},)"
    R"({"ItemInspectorName":"Neon label","ItemName":"Neon","isSelected":false,"isBuyed":false,"Price":0,)"
    R"("ItemSprite":{"instanceID":"star"}},)"
    R"({"ItemInspectorName":"Candy label","ItemName":"Candy","isSelected":false,"isBuyed":false,"Price":0,)"
    R"("ItemSprite":{"instanceID":"key"}}]},)"
    R"({"CategoryName":"Shiny","items":[)"
    R"({"ItemInspectorName":"Gold label","ItemName":"Gold","isSelected":false,"isBuyed":false,"Price":0,)"
    R"("ItemSprite":{"instanceID":"heart"}}]}]})";

// Tests prepare the preferences and the money first, then call OpenStore(), because the store
// reads them while it starts. After that they drive it through its button events and step the
// frames by hand.
class UIStoreTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Clone<GameAnalyticsManager>("GameAnalyticsManager");
        // An empty template is enough: tests compare its address with the ring's part prefab to
        // see that Neon is worn.
        neonPart = MakeTemplate("NeonPart", [](GameObject&) {});
        StartGame();
        game->circlePartShops.push_back({"Neon", neonPart, neonPart, neonPart, 0.25f});
    }

    /// The shipped store screen with `dataset` as its shipped one, through its start steps.
    UIStore* OpenStore(const Stores& dataset = SmallDataset()) {
        screen = Resources::Load<Template>("UIPrefabs/UIShop");
        GameObject* holder = MakeObject("Screens", nullptr);
        // The holder is inactive while the screen is cloned, so the store's start steps wait until
        // `storesSave` has been replaced. With an active holder the store could start on the
        // dataset from the template.
        holder->SetActive(false);
        UIStore* store = Instantiate(*screen, holder->transform())->GetComponent<UIStore>();
        store->storesSave = dataset;
        holder->SetActive(true);
        Frames(1);
        return store;
    }

    // Sets the stored and the live amount together, so that the store finds the same money
    // whichever of the two it reads.
    void SetMoney(int money) {
        PrefsStore::SetInt("MONEY", money);
        profile->MONEY = money;
    }

    // Text that cannot be parsed fails the test here but does not stop it; the caller then gets
    // whatever was filled in.
    static Stores Stored() {
        Stores stored;
        EXPECT_TRUE(FromJson(PrefsStore::GetString("UIStoreItems"), stored));
        return stored;
    }

    // Lists names in dataset order, category after category. Default unlocked and Neon unlocked
    // and selected give {"Default", "Neon*"}; an item that is selected but still locked is left
    // out.
    static std::vector<std::string> Unlocked(const Stores& dataset) {
        std::vector<std::string> names;
        for (const Category& category : dataset.categories) {
            for (const Items& item : category.items) {
                if (item.isBuyed) names.push_back(item.ItemName + (item.isSelected ? "*" : ""));
            }
        }
        return names;
    }

    // Cells come in child order, so cells[i] stands for item i of the shown category. The pointers
    // belong to the cells present at the call; fetch them again after anything that may rebuild
    // the list.
    static std::vector<UIStoreItemPrefab*> Cells(UIStore* store) {
        std::vector<UIStoreItemPrefab*> cells;
        for (Transform* child : store->ItemParent->children()) {
            if (auto* cell = child->gameObject()->GetComponent<UIStoreItemPrefab>()) cells.push_back(cell);
        }
        return cells;
    }

    static Color Outline(UIStoreItemPrefab* cell) { return cell->OutlineImage->GetComponent<Image>()->color; }
    static std::string Shown(const Ref<Text>& text) { return text->text; }

    /// Long enough for the random unlock to run out, unlock and hide its blocker.
    void AnimationEnds() { Frames(60 * 8); }

    // Held by the fixture so that the template stays loaded as long as the test uses the store
    // cloned from it.
    Resource<Template> screen;
    Template* neonPart = nullptr;
};

TEST_F(UIStoreTest, FirstOpeningStoresTheShippedDatasetInMemberOrderAndShowsIt) {
    ASSERT_FALSE(PrefsStore::HasKey("UIStoreItems"));
    UIStore* store = OpenStore();

    EXPECT_EQ(PrefsStore::GetString("UIStoreItems"), SmallDatasetText);
    // The key is checked apart from its value, since a count of 0 alone would not show that it was
    // written.
    EXPECT_TRUE(PrefsStore::HasKey("HaveItemsCount"));
    EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), 0);
    EXPECT_EQ(ToJson(store->storesCurrent), SmallDatasetText)
        << "the working dataset is the stored text read back";

    const std::vector<UIStoreItemPrefab*> cells = Cells(store);
    // Three of the four items: the first category is shown, and Gold is in the second.
    ASSERT_EQ(cells.size(), 3u);
    // Compares addresses: the cell points into the vector inside `storesCurrent`, so what the cell
    // changes is what gets stored. Resizing that vector would leave such pointers dangling.
    EXPECT_EQ(cells[0]->ItemProperties, &store->storesCurrent.categories[0].items[0])
        << "the item itself, not a copy";
    EXPECT_EQ(Outline(cells[0]), UIStore::SelectedOutline);
    EXPECT_FALSE(cells[0]->LockBG->activeSelf());
    EXPECT_EQ(Outline(cells[1]), UIStore::PlainOutline);
    EXPECT_TRUE(cells[1]->LockBG->activeSelf());
    EXPECT_EQ(cells[1]->ItemImage->sprite, Sprite::Find("star"));
    EXPECT_EQ(Shown(store->UnlockButtonText), "Unlock Random");
    EXPECT_EQ(Shown(store->UnlockButtonPriceText), "4500");
    EXPECT_EQ(Shown(store->RewardCoinText), "+4500");
    EXPECT_EQ(Shown(store->CoinCountText), "1000");
}

// One stored text and what must be left of it once the store has opened.
struct StoredCase {
    const char* what;
    const char* stored;
    /// Unlocked skins afterwards, "*" marking the selected ones.
    std::vector<std::string> unlocked;
    // Whether the original text must be found under "UIStoreItemsDamaged".
    bool keptAside;
};

TEST_F(UIStoreTest, AStoredDatasetIsThePlayersAndADamagedOneLosesNoReadableUnlock) {
    // In the first case Candy stays selected and the shipped selection of Default does not come
    // back. In the second the text breaks off inside Candy's isBuyed, so Candy stays locked, while
    // Neon is recovered despite the spaces around its colons. In the third a text as Price spoils
    // the normal reading, yet Gold's unlock survives, and Default, absent from the text, comes
    // from the shipped dataset with its selection.
    const StoredCase cases[] = {
        {"an older dataset keeps its own items and gains the shipped ones it lacks",
         R"({"categories":[{"CategoryName":"Classic","items":[{"ItemName":"Default","isBuyed":true},)"
         R"({"ItemName":"Candy","isSelected":true,"isBuyed":true,"ItemSprite":{"instanceID":"gone"}}]}]})",
         {"Default", "Candy*"},
         false},
        {"text cut off in the middle",
         R"({"categories":[{"CategoryName":"Classic","items":[{"ItemName":"Default","isBuyed":true},)"
         R"({"ItemName":"Neon","isSelected": true ,"isBuyed" : true},{"ItemName":"Candy","isBuyed":fa)",
         {"Default", "Neon*"},
         true},
        {"a member of the wrong type",
         R"({"categories":[{"CategoryName":"Shiny","items":[)"
         R"({"ItemName":"Gold","isSelected":false,"isBuyed":true,"Price":"x"}]}]})",
         {"Default*", "Gold"},
         true},
        {"no JSON at all", "\x01garbage", {"Default*"}, true},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left its text here, which would hide a missing or an unwanted
        // copy.
        PrefsStore::DeleteKey("UIStoreItemsDamaged");
        PrefsStore::SetString("UIStoreItems", c.stored);
        UIStore* store = OpenStore();

        EXPECT_THAT(Unlocked(Stored()), ::testing::ElementsAreArray(c.unlocked));
        EXPECT_EQ(ToJson(store->storesCurrent), ToJson(Stored()));
        ASSERT_EQ(store->storesCurrent.categories.size(), 2u) << "every shipped skin is there";
        EXPECT_EQ(store->storesCurrent.categories[0].items.size(), 3u);
        // A missing key reads as an empty string, so one comparison covers both outcomes.
        EXPECT_EQ(PrefsStore::GetString("UIStoreItemsDamaged"), c.keptAside ? c.stored : "");
        // The store's parent is the holder made by OpenStore(); destroying it removes the whole
        // screen, and the frame after it lets that happen before the next case opens another.
        Destroy(store->gameObject()->transform()->parent()->gameObject());
        Frames(1);
    }
}

TEST_F(UIStoreTest, SelectingAnUnlockedSkinStoresItAndTheRingWearsItWhileALockedCellDoesNothing) {
    // Candy is missing from the stored text, so it is added from the shipped dataset as the third
    // cell, locked.
    PrefsStore::SetString("UIStoreItems", R"({"categories":[{"CategoryName":"Classic","items":[)"
                                          R"({"ItemName":"Default","isSelected":true,"isBuyed":true},)"
                                          R"({"ItemName":"Neon","isBuyed":true}]}]})");
    UIStore* store = OpenStore();
    std::vector<UIStoreItemPrefab*> cells = Cells(store);

    cells[2]->GetComponent<Button>()->onClick.Invoke();  // Candy, locked
    EXPECT_THAT(Unlocked(Stored()), ::testing::ElementsAre("Default*", "Neon"));
    EXPECT_FALSE(PrefsStore::HasKey("CurrentCirclePartName"));

    cells[1]->GetComponent<Button>()->onClick.Invoke();  // Neon
    EXPECT_THAT(Unlocked(Stored()), ::testing::ElementsAre("Default", "Neon*"));
    EXPECT_EQ(PrefsStore::GetString("CurrentCirclePartName"), "Neon");
    EXPECT_EQ(PrefsStore::GetString("CurrentPlayerName"), "Neon");
    EXPECT_EQ(game->CurrentCirclePartName, "Neon");
    EXPECT_EQ(ring->CirclePartPrefab, neonPart);
    // Fetched again, because selecting may have rebuilt the cells.
    cells = Cells(store);
    EXPECT_EQ(Outline(cells[1]), UIStore::SelectedOutline);
    EXPECT_EQ(Outline(cells[0]), UIStore::PlainOutline);

    // The next level is built with the selected skin's parts.
    levels->LevelInclude();
    levels->GenerateLevel();
    Frames(2);
    EXPECT_EQ(ring->CirclePartPrefab, neonPart);
}

struct UnlockCase {
    const char* what;
    // Goes into "HaveItemsCount", from which the price is computed; the unlocked items in `stored`
    // are not counted for it.
    int unlockedBefore;
    const char* stored;
    int money;
    bool unlocks;
};

TEST_F(UIStoreTest, TheRandomUnlockChargesTheCurrentPriceOnlyWhenItCanUnlockSomething) {
    // Candy is the single locked skin of the shown category, so the random pick has one possible
    // result and the test can name it.
    const char* lastLocked = R"({"categories":[{"CategoryName":"Classic","items":[)"
                             R"({"ItemName":"Default","isSelected":true,"isBuyed":true},)"
                             R"({"ItemName":"Neon","isBuyed":true},{"ItemName":"Candy"}]}]})";
    // Gold is still added, locked, in the second category. That nothing can be unlocked here shows
    // that the draw is limited to the shown category.
    const char* noneLocked = R"({"categories":[{"CategoryName":"Classic","items":[)"
                             R"({"ItemName":"Default","isSelected":true,"isBuyed":true},)"
                             R"({"ItemName":"Neon","isBuyed":true},{"ItemName":"Candy","isBuyed":true}]}]})";
    // With two unlocks before, the price is 4500 + 2 x 3100 = 10700, so 10700 coins pass and 10699
    // do not. In the last case the price is 4500 + 3 x 3100 = 13800 and 50000 coins would cover
    // it, so the refusal comes from having nothing locked.
    const UnlockCase cases[] = {
        {"the third unlock after a restart costs 4500 + 2 x 3100", 2, lastLocked, 20000, true},
        {"exactly the price is enough", 2, lastLocked, 10700, true},
        {"a coin short", 2, lastLocked, 10699, false},
        {"nothing left to unlock", 3, noneLocked, 50000, false},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrefsStore::SetString("UIStoreItems", c.stored);
        PrefsStore::SetInt("HaveItemsCount", c.unlockedBefore);
        // The live profile still carries the price from the case before, so it is computed again
        // from the count just stored.
        profile->StoreItemMoneyCost = profile->ComputeStoreItemMoneyCost();
        // Copied before the unlock, which raises the profile's price.
        const int price = profile->StoreItemMoneyCost;
        SetMoney(c.money);
        PrefsStore::DeleteKey("ItemPrice");
        UIStore* store = OpenStore();
        EXPECT_EQ(store->UnlockButton->interactable, c.unlocks);

        // Invokes the event directly instead of tapping, and expects no unlock to start even where
        // the button is not interactable.
        store->UnlockButton->onClick.Invoke();
        EXPECT_EQ(store->BlockImage->gameObject()->activeSelf(), c.unlocks);
        AnimationEnds();

        EXPECT_EQ(profile->MONEY, c.money - (c.unlocks ? price : 0));
        EXPECT_EQ(profile->StoreItemMoneyCost, price + (c.unlocks ? 3100 : 0)) << "the price rises when paid";
        EXPECT_EQ(PrefsStore::HasKey("ItemPrice"), c.unlocks);
        EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), c.unlockedBefore + (c.unlocks ? 1 : 0));
        if (c.unlocks) {
            EXPECT_THAT(Unlocked(Stored()), ::testing::ElementsAre("Default", "Neon", "Candy*"));
            EXPECT_EQ(PrefsStore::GetString("CurrentCirclePartName"), "Candy");
        } else {
            // The search text relies on isSelected following ItemName directly in the stored
            // member order, without spaces.
            EXPECT_EQ(PrefsStore::GetString("UIStoreItems").find("Candy\",\"isSelected\":true"),
                      std::string::npos);
        }
        EXPECT_FALSE(store->BlockImage->gameObject()->activeSelf());
        // Holds in each case: a successful unlock has taken the last locked skin of the category,
        // and the others had too few coins or nothing locked from the start.
        EXPECT_FALSE(store->UnlockButton->interactable) << "nothing affordable or nothing left";
        Destroy(store->gameObject()->transform()->parent()->gameObject());
        Frames(1);
    }
}

TEST_F(UIStoreTest, AnUnlockAtTheTopOfTheRangeKeepsThePriceAndTheCountThere) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    struct Case {
        int unlockedBefore;
        int unlockedAfter;
    };
    // 4500 + 700000 x 3100 is 2170004500, above the largest int of 2147483647, so the price is
    // already held at the limit. The count can still rise by one in the first case; in the second
    // it is at the limit itself and must not wrap round.
    for (const Case c : {Case{700000, 700001}, Case{kLargest, kLargest}}) {
        SCOPED_TRACE(c.unlockedBefore);
        // Removes the unlock stored by the case before, so Neon and Candy are locked again.
        PrefsStore::DeleteKey("UIStoreItems");
        PrefsStore::SetInt("HaveItemsCount", c.unlockedBefore);
        profile->StoreItemMoneyCost = profile->ComputeStoreItemMoneyCost();
        ASSERT_EQ(profile->StoreItemMoneyCost, kLargest);
        // Exactly the price, so the unlock is affordable and leaves 0.
        SetMoney(kLargest);
        UIStore* store = OpenStore();
        ASSERT_TRUE(store->UnlockButton->interactable);
        store->UnlockButton->onClick.Invoke();
        AnimationEnds();
        EXPECT_EQ(profile->MONEY, 0);
        EXPECT_EQ(profile->StoreItemMoneyCost, kLargest);
        EXPECT_EQ(PrefsStore::GetInt("ItemPrice"), kLargest);
        EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), c.unlockedAfter);
        EXPECT_EQ(Shown(store->UnlockButtonPriceText), "2147483647");
        Destroy(store->gameObject()->transform()->parent()->gameObject());
        Frames(1);
    }
}

TEST_F(UIStoreTest, WhileTheHighlightHopsTapsDoNothingAndOneLockedSkinIsUnlockedAtTheEnd) {
    // Enough for a second unlock too (4500 + 7600 = 12100), so a second press that got through
    // would show up in the money.
    SetMoney(20000);
    UIStore* store = OpenStore();
    store->UnlockButton->onClick.Invoke();
    int highlighted = 0;
    // Each frame tries the three things that could disturb a running unlock: starting another,
    // selecting Default, and switching to the second category.
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        for (UIStoreItemPrefab* cell : Cells(store))
            highlighted += Outline(cell) == UIStore::CandidateOutline ? 1 : 0;
        store->UnlockButton->onClick.Invoke();
        Cells(store)[0]->GetComponent<Button>()->onClick.Invoke();
        store->CreateItems(1);
    }
    EXPECT_GT(highlighted, 0) << "a locked candidate is shown in red";
    EXPECT_EQ(store->CurrentCategoryIndex, 0);
    AnimationEnds();

    EXPECT_EQ(profile->MONEY, 20000 - 4500) << "charged once";
    EXPECT_EQ(PrefsStore::GetInt("HaveItemsCount"), 1);
    const std::vector<std::string> unlocked = Unlocked(Stored());
    ASSERT_EQ(unlocked.size(), 2u);
    // Without the star: the selection has moved from Default to the newly unlocked skin.
    EXPECT_EQ(unlocked[0], "Default");
    EXPECT_THAT(unlocked[1], ::testing::AnyOf("Neon*", "Candy*"));
    for (UIStoreItemPrefab* cell : Cells(store))
        EXPECT_NE(Outline(cell), UIStore::CandidateOutline) << "the highlight marks are gone";
}

TEST_F(UIStoreTest, TheStoreVideoWatchedToTheEndPaysOneUnlockAndMakesItAffordable) {
    // Each ad outcome with the coins it must pay.
    const std::pair<AdScript, int> outcomes[] = {
        {AdScript::Finish, 4500}, {AdScript::Skip, 0}, {AdScript::Fail, 0}};
    for (const auto& [script, paid] : outcomes) {
        SCOPED_TRACE(static_cast<int>(script));
        // The ad script is set before the manager is cloned, so that the manager starts with it.
        UseAds(script);
        AdsManager* manager = Clone<AdsManager>("AdsManager");
        Frames(1);
        FramesUntilAdsReady();
        // Resets the money, which a paid video in an earlier round raised to 5500.
        SetMoney(1000);
        UIStore* store = OpenStore();
        ASSERT_FALSE(store->UnlockButton->interactable);

        store->SetADSRewardCoinButton();
        // The amount before any payment, noted at the press whatever the outcome of the video.
        EXPECT_EQ(store->FirstTempMoney, 1000);
        // The coins fly behind the blocker while the counter runs up; the unlock waits for them.
        bool blocked = false, countedUp = false, enabledEarly = false;
        // The flags gather what was seen on any of the 240 frames, so the test does not depend on
        // the exact frame at which the coins start or land.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            Frames(1);
            const bool flying = store->RayLimiterImage->activeSelf();
            blocked |= flying;
            const int shown = std::stoi(Shown(store->CoinCountText));
            // Both bounds are strict, so a counter that jumps straight from 1000 to 5500 does not
            // count, and with nothing paid the condition cannot be met.
            countedUp |= flying && shown > 1000 && shown < 1000 + paid;
            enabledEarly |= flying && store->UnlockButton->interactable;
        }
        EXPECT_EQ(blocked, paid > 0);
        EXPECT_EQ(countedUp, paid > 0);
        EXPECT_FALSE(enabledEarly);
        EXPECT_FALSE(store->RayLimiterImage->activeSelf());
        EXPECT_EQ(profile->MONEY, 1000 + paid);
        EXPECT_EQ(Shown(store->CoinCountText), std::to_string(1000 + paid));
        EXPECT_EQ(store->UnlockButton->interactable, paid > 0);
        Destroy(manager->gameObject());
        Destroy(store->gameObject()->transform()->parent()->gameObject());
        Frames(1);
    }
}

TEST_F(UIStoreTest, AStoredItemShowsThePictureOfTheShippedItemOfTheSameName) {
    // Candy's stored picture name differs from the shipped one, and Retired is not shipped at all.
    PrefsStore::SetString("UIStoreItems", R"({"categories":[{"CategoryName":"Classic","items":[)"
                                          R"({"ItemName":"Candy","ItemSprite":{"instanceID":"renamed"}},)"
                                          R"({"ItemName":"Retired","ItemSprite":{"instanceID":"coin"}}]}]})");
    UIStore* store = OpenStore();
    const std::vector<UIStoreItemPrefab*> cells = Cells(store);
    // The two stored items come first, followed by the shipped Default and Neon that the text
    // lacks.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->ItemProperties->ItemName, "Candy");
    EXPECT_EQ(cells[0]->ItemImage->sprite, Sprite::Find("key"));
    // Its stored name "coin" does belong to a sprite, as the next cell shows, so the stored
    // picture name is not used as a fallback.
    EXPECT_EQ(cells[1]->ItemImage->sprite, nullptr) << "a skin the game no longer ships has no picture";
    EXPECT_EQ(cells[2]->ItemImage->sprite, Sprite::Find("coin"));
}

/// The PartNames of the ring skins listed in the shipped scene.
std::set<std::string> SceneSkins() {
    std::ifstream file(std::string(RINGROLL_ASSETS_DIR) + "/scene/game.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A std::function, because the lambda has to call itself by name. It searches the whole tree,
    // so the list is found at whatever depth the scene keeps it.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object() && j.contains("circlePartShops")) {
            for (const auto& skin : j["circlePartShops"])
                names.insert(skin["PartName"].get<std::string>());
        }
        if (j.is_structured()) {
            for (const auto& child : j)
                walk(child);
        }
    };
    // The last two arguments make malformed text throw and let comments in the scene file pass. An
    // unreadable file gives empty text, which throws as well.
    walk(nlohmann::json::parse(text, nullptr, true, true));
    return names;
}

TEST_F(UIStoreTest, TheShippedStoreOffersEverySkinOfTheSceneWithItsOwnPicture) {
    const Resource<Template> shipped = Resources::Load<Template>("UIPrefabs/UIShop");
    // Read from the template itself without opening a store, so no stored dataset can mix in. The
    // reference points into `shipped`, which must outlive it.
    const Stores& dataset = shipped->root().GetComponent<UIStore>()->storesSave;
    const std::set<std::string> skins = SceneSkins();
    std::set<std::string> offered;
    std::set<const Sprite*> pictures;
    EXPECT_GE(dataset.categories.size(), 2u);
    for (const Category& category : dataset.categories) {
        for (const Items& item : category.items) {
            SCOPED_TRACE(item.ItemName);
            EXPECT_TRUE(skins.count(item.ItemName)) << "a skin the ring can wear";
            EXPECT_TRUE(offered.insert(item.ItemName).second) << "offered once";
            const Sprite* picture = Sprite::Find(item.ItemSprite.instanceID);
            // Stops the test on a missing picture, so a null pointer never enters the set below.
            ASSERT_NE(picture, nullptr) << item.ItemSprite.instanceID;
            // Fails when two skins share a picture.
            EXPECT_TRUE(pictures.insert(picture).second);
            EXPECT_EQ(item.isBuyed, item.ItemName == "Default") << "only the first skin comes unlocked";
        }
    }
    // The loop has shown that each offered skin is in the scene; equality adds the other
    // direction, that no scene skin is left out of the store.
    EXPECT_EQ(offered, skins);
    // Two empty sets would also be equal; the lower bound rules that out.
    EXPECT_GE(offered.size(), 9u);
}

}  // namespace
