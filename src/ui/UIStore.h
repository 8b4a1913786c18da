#pragma once
// The skin store: the ring skins of one category in a grid, category buttons to switch the grid,
// an unlock button that pays the current price for one of the locked skins drawn at random, stored
// unlocked with the payment in one save, then shown and selected after a few seconds of a highlight
// hopping between the locked skins, and a rewarded ad that pays
// the price's worth of coins. Which skins are unlocked and which is selected is the dataset kept
// under "UIStoreItems"; the selected skin is also stored under "CurrentCirclePartName" and worn by
// the ring. The video's coins fly from the video button to the coin counter in screen space while
// the counter runs up for a second.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "progress/Stores.h"
#include "ui/RewardCoinFlight.h"

class Button;
class GameObject;
class Image;
class Template;
class Text;
class Transform;
class UIStoreItemPrefab;

class UIStore : public RewardCoinFlight {
public:
    UIStore() : RewardCoinFlight({.scatter = CoinSpace::World, .fly = CoinSpace::World}) {}

    /// Outline of an unlocked, selected cell; of an unlocked or locked one; of the highlighted
    /// candidate while the random unlock runs.
    static constexpr Color SelectedOutline{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr Color PlainOutline{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color CandidateOutline{1.0f, 0.0f, 0.0f, 1.0f};

    /// Shows MONEY.
    Ref<Text> CoinCountText;
    /// The ad button's label: "+" and the current unlock price.
    Ref<Text> RewardCoinText;
    /// Full-screen blocker shown during the random unlock.
    Ref<Image> BlockImage;
    /// Full-screen blocker shown while the video's coins fly.
    Ref<GameObject> RayLimiterImage;
    Ref<Button> UnlockButton;
    /// Set to "Unlock Random".
    Ref<Text> UnlockButtonText;
    /// The current unlock price.
    Ref<Text> UnlockButtonPriceText;
    /// Start and end of the random unlock's pacing curve; default 0 and 5.
    float startValue = 0.0f;
    float endValue = 5.0f;
    /// Current wait between two highlight steps, seconds.
    float OUT = 0.0f;
    /// Pacing-curve parameter.
    float t = 0.0f;
    /// The balance just before the ad reward: where the coin counter starts.
    int FirstTempMoney = 0;
    /// The shipped dataset (designer data).
    Stores storesSave;
    /// The working dataset, always a parsed copy of the stored one.
    Stores storesCurrent;
    /// Copy of the stored "HaveItemsCount".
    int HaveItemsCount = 0;
    /// Template of one item cell.
    Template* UIStoreItemPrefab = nullptr;
    /// Key of the stored dataset.
    std::string UIStoreItemsName = "UIStoreItems";
    Ref<Transform> ItemParent;
    /// One child per category, in dataset order.
    Ref<Transform> CategoryParent;
    /// Locked items of the shown category (into storesCurrent).
    std::vector<Items*> NotPurchasedItems;
    int CurrentCategoryIndex = 0;
    /// The random-unlock animation is running: cells, categories and the unlock button do nothing.
    bool AnimationTimerActive = false;
    /// Length of the random-unlock animation, seconds; default 5.
    float time = 5.0f;
    /// Time left of the animation.
    float timeTemp = 0.0f;
    /// A large picture of the shown category's selected skin; none leaves it out.
    Ref<Image> PreviewImage;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// Makes storesCurrent from the stored dataset, or from the shipped one when none is stored.
    void CheckAndUpdateDataset();
    /// Reads the stored dataset into storesCurrent and stores it again.
    void GetParkSystem();
    /// Stores storesCurrent (true) or storesSave (false), then re-reads the stored text.
    void SaveDataset(bool IsUpdate);
    /// Hooks the category buttons.
    void CreateStore();
    /// Rebuilds the cells of a category.
    void CreateItems(int categoryIndex);
    void CheckNotPurchased();
    /// Selects the item at `index` of the shown category, if unlocked.
    void SetSelect(int index);
    /// The highlight hops over the skins that were locked, then the skin the press unlocked (at
    /// `unlocked` in the shown category, stored already) is selected.
    Sequence SetRandomSelectButtonAnimation(std::vector<std::string> candidates, int unlocked);
    void ResetRandomSelectAnimation();
    /// Labels, the unlock button and the applied skin.
    void UIUpdate();
    /// The store's texts are not translated.
    void SetLanguage() {}
    void UIChange(int index);
    void SetUnlockRandomButton();
    void SetADSRewardCoinButton();
    void SetBackButton();
    /// The video's coins have arrived: the unlock button, the labels, the blocker.
    void OnCoinAnimationComplete() override;

protected:
    GameObject* InputBlocker() const override { return RayLimiterImage; }
    CoinCounter Counter() const override;

private:
    std::vector<::UIStoreItemPrefab*> Cells() const;
    Category* ShownCategory();
    /// Usable exactly when the balance covers the price and the shown category has a locked skin.
    void RefreshUnlockButton();
    void ShowBlocker(bool shown);
    void PaintCategoryButtons();
    void ShowPreview();
    /// Takes the re-read dataset, keeping the items where they are when only their values changed
    /// (cells and NotPurchasedItems point into it).
    void ReplaceCurrent(Stores reread);
};
