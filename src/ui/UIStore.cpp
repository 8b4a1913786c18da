/*
 * Runs the skin shop screen on two datasets: storesSave, the shipped one, and storesCurrent, the
 * working copy re-read from the prefs after each save. Awake loads the working copy; Start hooks
 * the category buttons and fills the grid. Cells and NotPurchasedItems hold pointers into
 * storesCurrent, so ReplaceCurrent writes new values in place while the counts match. A paid
 * unlock saves first and animates afterwards; the sequence then calls SetSelect, which saves,
 * rebuilds the grid and refreshes the labels. AnimationTimerActive is the shared lock: while it is
 * set, rebuilding, selecting and unlocking return at once.
 */
#include "ui/UIStore.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "progress/PreferenceKeys.h"
#include "progress/Saturating.h"
#include "progress/StoreDataset.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "services/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/UIStoreCategoryPrefab.h"
#include "ui/UIStoreItemPrefab.h"

REGISTER_COMPONENT(UIStore, RewardCoinFlight::WithFlightFields(
                                {Field("CoinCountText", &UIStore::CoinCountText),
                                 Field("RewardCoinText", &UIStore::RewardCoinText),
                                 Field("BlockImage", &UIStore::BlockImage),
                                 Field("RayLimiterImage", &UIStore::RayLimiterImage),
                                 Field("UnlockButton", &UIStore::UnlockButton),
                                 Field("UnlockButtonText", &UIStore::UnlockButtonText),
                                 Field("UnlockButtonPriceText", &UIStore::UnlockButtonPriceText),
                                 Field("startValue", &UIStore::startValue),
                                 Field("endValue", &UIStore::endValue),
                                 Field("time", &UIStore::time),
                                 Field("storesSave", &UIStore::storesSave),
                                 Field("UIStoreItemPrefab", &UIStore::UIStoreItemPrefab),
                                 Field("UIStoreItemsName", &UIStore::UIStoreItemsName),
                                 Field("ItemParent", &UIStore::ItemParent),
                                 Field("CategoryParent", &UIStore::CategoryParent),
                                 Field("PreviewImage", &UIStore::PreviewImage),
                                 Method("UIChange", &UIStore::UIChange),
                                 Method("SetUnlockRandomButton", &UIStore::SetUnlockRandomButton),
                                 Method("SetADSRewardCoinButton", &UIStore::SetADSRewardCoinButton),
                                 Method("SetBackButton", &UIStore::SetBackButton)}));

namespace {

void Write(const Ref<Text>& field, const std::string& value) {
    if (Text* text = field.Get()) text->text = value;
}

/// Hermite smooth step from `from` to `to` at `at`, clamped to 0..1.
float SmoothStep(float from, float to, float at) {
    const float s = std::clamp(at, 0.0f, 1.0f);
    return from + (to - from) * s * s * (3.0f - 2.0f * s);
}

// Compares counts, not names: two datasets with 9 and 6 items per category match even if every
// item was renamed. That is enough for ReplaceCurrent, which needs a slot for each item and
// overwrites the values.
bool SameShape(const Stores& a, const Stores& b) {
    if (a.categories.size() != b.categories.size()) return false;
    for (size_t c = 0; c < a.categories.size(); ++c) {
        if (a.categories[c].items.size() != b.categories[c].items.size()) return false;
    }
    return true;
}

}  // namespace

void UIStore::Awake() {
    CheckAndUpdateDataset();
}

void UIStore::OnEnable() {
    UIUpdate();
}

void UIStore::Start() {
    CreateStore();
    CreateItems(0);
}

void UIStore::Update() {
    if (!AnimationTimerActive) return;
    if (timeTemp <= 0.0f) {
        AnimationTimerActive = false;
    } else {
        timeTemp -= Time::deltaTime;
    }
}

void UIStore::CheckAndUpdateDataset() {
    if (PrefsStore::HasKey(UIStoreItemsName)) {
        GetParkSystem();
    } else {
        SaveDataset(false);
    }
}

void UIStore::GetParkSystem() {
    ReplaceCurrent(StoreDataset::ReadStored(UIStoreItemsName, storesSave));
    SaveDataset(true);
}

// Reading the text back means that the screen works from what the next start will load. Callers
// change storesCurrent first and then pass true; passing false there would put the shipped values
// over the player's progress.
void UIStore::SaveDataset(bool IsUpdate) {
    StoreDataset::Write(UIStoreItemsName, IsUpdate ? storesCurrent : storesSave);
    Stores reread;
    if (!FromJson(PrefsStore::GetString(UIStoreItemsName), reread)) {
        // The store refused the text (full disk, size cap): keep working from what was written.
        reread = IsUpdate ? storesCurrent : storesSave;
    }
    ReplaceCurrent(std::move(reread));
}

// Items* and Category* pointers taken before this call stay valid only when the counts match. The
// first fill, from an empty storesCurrent, takes the replacing branch.
void UIStore::ReplaceCurrent(Stores reread) {
    if (!SameShape(storesCurrent, reread)) {
        // The move below frees the items these cells point to. A null ItemProperties makes the
        // animation skip the cell instead of reading freed memory.
        for (::UIStoreItemPrefab* cell : Cells())
            cell->ItemProperties = nullptr;
        NotPurchasedItems.clear();
        storesCurrent = std::move(reread);
        return;
    }
    for (size_t c = 0; c < reread.categories.size(); ++c) {
        Category& category = storesCurrent.categories[c];
        category.CategoryName = reread.categories[c].CategoryName;
        // std::copy assigns element by element into the existing slots, so each item keeps its
        // address. Moving the whole vector across would leave cells and NotPurchasedItems pointing
        // at freed items.
        std::copy(reread.categories[c].items.begin(), reread.categories[c].items.end(),
                  category.items.begin());
    }
}

// Child i of CategoryParent opens category i; a child without a Button is skipped but still uses
// up its index. Run this once, because another call would add a second listener to each button.
void UIStore::CreateStore() {
    Transform* parent = CategoryParent.Get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        Button* button = parent->GetChild(i)->gameObject()->GetComponent<Button>();
        if (button) button->onClick.AddListener([this, i] { CreateItems(i); });
    }
}

// A refused index, or a missing parent or template, returns before CurrentCategoryIndex changes,
// so the old grid and the state that belongs to it stay as they were.
void UIStore::CreateItems(int categoryIndex) {
    if (AnimationTimerActive) return;
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(storesCurrent.categories.size())) {
        spdlog::warn("store: no category {} in the dataset", categoryIndex);
        return;
    }
    Transform* parent = ItemParent.Get();
    if (!parent || !UIStoreItemPrefab) return;
    for (Transform* child : parent->children())
        Destroy(child->gameObject());
    CurrentCategoryIndex = categoryIndex;
    std::vector<Items>& items = storesCurrent.categories[static_cast<size_t>(categoryIndex)].items;
    for (size_t k = 0; k < items.size(); ++k) {
        Items& item = items[k];
        GameObject* clone = Instantiate(*UIStoreItemPrefab, parent);
        ::UIStoreItemPrefab* cell = clone->GetComponent<::UIStoreItemPrefab>();
        if (!cell) continue;
        cell->ItemProperties = &item;
        if (Image* picture = cell->ItemImage.Get())
            picture->sprite = StoreDataset::Picture(storesSave, item.ItemName);
        if (GameObject* lock = cell->LockBG.Get()) lock->SetActive(!item.isBuyed);
        cell->SetOutlineColor(item.isBuyed && item.isSelected ? SelectedOutline : PlainOutline);
        if (Button* button = clone->GetComponent<Button>()) {
            const int index = static_cast<int>(k);
            button->onClick.AddListener([this, index] { SetSelect(index); });
        }
    }
    // CheckNotPurchased reads CurrentCategoryIndex and fills the list that RefreshUnlockButton
    // tests, so it has to come after the index is set and before the button is refreshed.
    CheckNotPurchased();
    PaintCategoryButtons();
    ShowPreview();
    RefreshUnlockButton();
}

void UIStore::CheckNotPurchased() {
    NotPurchasedItems.clear();
    Category* category = ShownCategory();
    if (!category) return;
    for (Items& item : category->items) {
        if (!item.isBuyed) NotPurchasedItems.push_back(&item);
    }
}

// Selection goes by name: the item at `index` supplies the name, and each item in the category
// that shares it is selected while the rest are cleared. If one of the namesakes is locked,
// nothing changes. With items A, B, B all unlocked, index 1 selects both B entries. Flags in other
// categories are left alone.
void UIStore::SetSelect(int index) {
    if (AnimationTimerActive) return;
    Category* category = ShownCategory();
    if (!category || index < 0 || index >= static_cast<int>(category->items.size())) return;
    const std::string name = category->items[static_cast<size_t>(index)].ItemName;
    const auto named = [&name](const Items& item) { return item.ItemName == name; };
    const auto locked = [&named](const Items& item) { return named(item) && !item.isBuyed; };
    if (std::any_of(category->items.begin(), category->items.end(), locked)) return;
    for (Items& item : category->items)
        item.isSelected = named(item);
    PrefsStore::SetString(PreferenceKeys::CurrentPlayerName, name);
    PrefsStore::SetString(PreferenceKeys::CurrentCirclePartName, name);
    if (GameManager* game = GameManager::Instance) {
        game->CurrentCirclePartName = PrefsStore::GetString(PreferenceKeys::CurrentCirclePartName);
        game->SetCirclePart(game->CurrentCirclePartName);
    }
    // Save before rebuilding, since saving may replace the items that the new cells are about to
    // point to.
    SaveDataset(true);
    CreateItems(CurrentCategoryIndex);
    UIUpdate();
}

void UIStore::SetUnlockRandomButton() {
    if (AnimationTimerActive) return;
    AppValueController* profile = AppValueController::Instance;
    Category* category = ShownCategory();
    if (!profile || !category || !profile->GameMoneyEconomyIsEnoughMoneyForBuy(-profile->StoreItemMoneyCost))
        return;
    // With nothing left to unlock here the press is refused: nothing is paid and the price stays.
    if (NotPurchasedItems.empty()) return;
    // The skin is drawn now and stored unlocked with its price in one save, so a kill during the
    // animation never leaves a price paid without its skin; the animation then shows what is stored
    // already, and its end selects the skin for the ring to wear.
    std::vector<std::string> candidates;
    // Names are copied because the animation outlives this call. The won skin is marked unlocked
    // before the hopping starts, so by then the isBuyed flags no longer tell which skins were
    // locked.
    for (const Items* item : NotPurchasedItems)
        candidates.push_back(item->ItemName);
    // Each entry is equally likely, so a name listed twice has twice the chance.
    const std::string won =
        candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    int position = 0;
    {
        PrefsBatch together;
        // A refused payment returns before the price or the dataset has been touched.
        if (!profile->GameMoneyEconomy(-profile->StoreItemMoneyCost)) return;
        // Despite its name the multiplier is added: at a price of 100 and a
        // HaveItemMoneyMultiplier of 50, the player pays 100 now and 150 next time.
        profile->StoreItemMoneyCost =
            SaturatingAdd(profile->StoreItemMoneyCost, profile->HaveItemMoneyMultiplier);
        PrefsStore::SetInt(PreferenceKeys::ItemPrice, profile->StoreItemMoneyCost);
        position = StoreDataset::Unlock(*category, won);
        SaveDataset(true);
    }
    StartSequence(this, SetRandomSelectButtonAnimation(std::move(candidates), position));
    UIUpdate();
}

// Update keeps the time while this sequence does the hopping: timeTemp is set here, and the loop
// goes on until Update clears AnimationTimerActive. The flag is tested between waits, so the end
// can come up to one OUT later than the timer.
Sequence UIStore::SetRandomSelectButtonAnimation(std::vector<std::string> candidates, int unlocked) {
    ShowBlocker(true);
    ResetRandomSelectAnimation();
    AnimationTimerActive = true;
    timeTemp = time;
    const auto isCandidate = [&candidates](const ::UIStoreItemPrefab* cell) {
        return cell->ItemProperties && std::find(candidates.begin(), candidates.end(),
                                                 cell->ItemProperties->ItemName) != candidates.end();
    };
    int shown = 0;
    while (AnimationTimerActive && !candidates.empty()) {
        // The highlight hops quickly at first and slows down along the curve.
        t += Time::deltaTime;
        // With the defaults 0 and 5, t = 0.1 gives 5 * 0.01 * 2.8 = 0.14 and a wait of 0.056 s; t
        // = 0.5 gives 2.5 and a wait of 1 s. t grows by one frame's deltaTime per hop, not by the
        // time waited.
        OUT = SmoothStep(startValue, endValue, t) * 0.4f;
        for (::UIStoreItemPrefab* cell : Cells()) {
            if (isCandidate(cell)) cell->SetOutlineColor(PlainOutline);
        }
        const int count = static_cast<int>(candidates.size());
        int r = Random::Range(0, count);
        // One redraw makes a repeat rarer without ruling it out: among 4 candidates the chance
        // falls from 1/4 to 1/16. A single candidate stays highlighted throughout.
        if (r == shown) r = Random::Range(0, count);
        for (::UIStoreItemPrefab* cell : Cells()) {
            if (!cell->ItemProperties || cell->ItemProperties->ItemName != candidates[static_cast<size_t>(r)])
                continue;
            cell->SetOutlineColor(CandidateOutline);
            shown = r;
        }
        co_await WaitSeconds(OUT);
    }
    OUT = 0.0f;
    t = 0.0f;
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Unlock);
    // SetSelect returns at once while AnimationTimerActive is set, so this call has to follow the
    // loop. The index still fits, because CreateItems refuses to switch category during the run.
    // The lock overlay goes away here, when SetSelect rebuilds the cells.
    SetSelect(unlocked);
    co_await NextFrame();
    co_await WaitSeconds(1.0f);
    ShowBlocker(false);
    UIUpdate();
}

void UIStore::ResetRandomSelectAnimation() {
    timeTemp = 0.0f;
    AnimationTimerActive = false;
}

void UIStore::UIUpdate() {
    RefreshUnlockButton();
    if (!PrefsStore::HasKey(PreferenceKeys::HaveItemsCount))
        PrefsStore::SetInt(PreferenceKeys::HaveItemsCount, 0);
    HaveItemsCount = PrefsStore::GetInt(PreferenceKeys::HaveItemsCount);
    if (GameManager* game = GameManager::Instance) {
        game->CurrentCirclePartName = PrefsStore::GetString(PreferenceKeys::CurrentCirclePartName, "Default");
        game->SetCirclePart(game->CurrentCirclePartName);
    }
    const AppValueController* profile = AppValueController::Instance;
    const int price = profile ? profile->StoreItemMoneyCost : 0;
    Write(CoinCountText, std::to_string(profile ? profile->MONEY : 0));
    Write(RewardCoinText, "+" + std::to_string(price));
    Write(UnlockButtonText, LanguageManager::TextFor("UnlockRandom"));
    Write(UnlockButtonPriceText, std::to_string(price));
}

void UIStore::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}

void UIStore::SetADSRewardCoinButton() {
    // Noted before the ad is shown, as MONEY already includes the reward by the time the coins
    // fly.
    if (const AppValueController* profile = AppValueController::Instance) FirstTempMoney = profile->MONEY;
    if (AdsManager* ads = AdsManager::Instance) ads->ShowAdReward(ads->storeAdReward);
}

void UIStore::SetBackButton() {
    UIChange(static_cast<int>(UIPrefabNames::MainMenu));
}

// The video's coins were credited before they fly; the counter runs from the balance before it.
RewardCoinFlight::CoinCounter UIStore::Counter() const {
    // From a balance of 250 with a price of 100, the counter runs from 250 to 350.
    const AppValueController* profile = AppValueController::Instance;
    const int paid = profile ? profile->StoreItemMoneyCost : 0;
    // The balance stops at the top, and so does the count.
    return {CoinCountText, FirstTempMoney, SaturatingAdd(FirstTempMoney, paid), "", 1.0f};
}

void UIStore::OnCoinAnimationComplete() {
    // The refresh also writes the actual balance into the counter and re-enables the unlock when
    // the money now covers it.
    UIUpdate();
    if (GameObject* blocker = RayLimiterImage.Get()) blocker->SetActive(false);
}

std::vector<::UIStoreItemPrefab*> UIStore::Cells() const {
    std::vector<::UIStoreItemPrefab*> cells;
    if (Transform* parent = ItemParent.Get()) {
        for (Transform* child : parent->children()) {
            if (auto* cell = child->gameObject()->GetComponent<::UIStoreItemPrefab>()) cells.push_back(cell);
        }
    }
    return cells;
}

// The index can lie outside the dataset, for instance while storesCurrent is empty, so callers
// have to test for null.
Category* UIStore::ShownCategory() {
    if (CurrentCategoryIndex < 0 || CurrentCategoryIndex >= static_cast<int>(storesCurrent.categories.size()))
        return nullptr;
    return &storesCurrent.categories[static_cast<size_t>(CurrentCategoryIndex)];
}

void UIStore::RefreshUnlockButton() {
    Button* button = UnlockButton.Get();
    AppValueController* profile = AppValueController::Instance;
    if (!button) return;
    button->interactable = profile &&
                           profile->GameMoneyEconomyIsEnoughMoneyForBuy(-profile->StoreItemMoneyCost) &&
                           !NotPurchasedItems.empty();
}

void UIStore::ShowBlocker(bool shown) {
    if (Image* blocker = BlockImage.Get()) blocker->gameObject()->SetActive(shown);
}

void UIStore::PaintCategoryButtons() {
    Transform* parent = CategoryParent.Get();
    if (!parent) return;
    // Uses the same child order as CreateStore, so the button painted as shown is the one that
    // opens this category.
    for (int i = 0; i < parent->childCount(); ++i) {
        const auto* button = parent->GetChild(i)->gameObject()->GetComponent<UIStoreCategoryPrefab>();
        if (button) button->SetShown(i == CurrentCategoryIndex);
    }
}

void UIStore::ShowPreview() {
    Image* preview = PreviewImage.Get();
    const Category* category = ShownCategory();
    if (!preview || !category) return;
    // Takes the first item that is both unlocked and selected; with namesakes selected together,
    // that is the earlier one. No match clears the sprite.
    const auto selected = std::find_if(category->items.begin(), category->items.end(),
                                       [](const Items& item) { return item.isBuyed && item.isSelected; });
    preview->sprite =
        selected == category->items.end() ? nullptr : StoreDataset::Picture(storesSave, selected->ItemName);
}
