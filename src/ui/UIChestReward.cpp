/*
 * Spends the player's keys on reward boxes. A box press, or the random unlock that picks boxes
 * itself, goes through OpenBox to ScaleImage, which takes a key, decides between a store skin and
 * coins, and books the result before the animation plays. The chest picture then scales, the
 * reward panel grows, and OnBoxShown plays the skin sound or starts the coin flight. KeyCount
 * holds the keys found at the last refresh, KeyCountFor what is left of them, and UserCount the
 * boxes already taken, which the random pick skips.
 */
#include "ui/UIChestReward.h"

#include <algorithm>
#include <functional>
#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "progress/Saturating.h"
#include "progress/StoreDataset.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"
#include "ui/UICoinAnimation.h"
#include "ui/UIManager.h"
#include "ui/UIStore.h"

REGISTER_COMPONENT(
    UIChestReward, Field("CoinCountText", &UIChestReward::CoinCountText),
    Field("ItemContentParent", &UIChestReward::ItemContentParent),
    Field("KeyOnSprite", &UIChestReward::KeyOnSprite), Field("KeyOffSprite", &UIChestReward::KeyOffSprite),
    Field("BlockImage", &UIChestReward::BlockImage), Field("EndScale", &UIChestReward::EndScale),
    Field("ScaleDuration", &UIChestReward::ScaleDuration), Field("BackButton", &UIChestReward::BackButton),
    Field("KeyObject", &UIChestReward::KeyObject), Field("Rewards", &UIChestReward::Rewards),
    Field("unlockRandomButton", &UIChestReward::unlockRandomButton),
    Field("getKeyButton", &UIChestReward::getKeyButton),
    Field("SkinRewardChance", &UIChestReward::SkinRewardChance),
    Field("StoreTemplate", &UIChestReward::StoreTemplate),
    Field("SkinRewardText", &UIChestReward::SkinRewardText),
    Method("SetUnlockRandomButton", &UIChestReward::SetUnlockRandomButton),
    Method("SetADSRewardCoinButton", &UIChestReward::SetADSRewardCoinButton),
    Method("SetBackButton", &UIChestReward::SetBackButton), Method("UIChange", &UIChestReward::UIChange));

namespace {

/// The parts of a box, any of which may be missing from damaged designer data.
struct BoxParts {
    Transform* chest = nullptr;
    Transform* panel = nullptr;
    // Found inside the panel, so a box without a panel has no label either.
    Text* label = nullptr;
};

// A null parent or an index out of range gives null, so lookups can be chained without a test at
// each level.
Transform* ChildAt(const Transform* parent, int index) {
    return parent && index >= 0 && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

// Finds the parts by child order: the box's child 0 is the content, whose child 0 is the chest and
// child 1 the panel, and the panel's child 2 carries the label. Reordering the box's children
// breaks this lookup.
BoxParts PartsOf(GameObject* box, int index) {
    const Transform* content = ChildAt(box->transform(), 0);
    BoxParts parts{ChildAt(content, 0), ChildAt(content, 1), nullptr};
    if (Transform* label = ChildAt(parts.panel, 2)) parts.label = label->gameObject()->GetComponent<Text>();
    if (!parts.chest || !parts.label) {
        LogOnce("UIChestReward: box " + std::to_string(index) +
                " lacks its chest picture, reward panel or amount label; it opens without them");
    }
    return parts;
}

/// Tweens `target`'s scale to `to`, then calls `then`; without a target `then` runs at once.
void ScaleThen(Transform* target, const Vector3& to, float duration, std::function<void()> then) {
    if (!target) {
        then();
        return;
    }
    TweenScale(target, to, duration).OnComplete(std::move(then));
}

void SetUsable(const Ref<Button>& button, bool usable) {
    if (Button* b = button.Get()) b->interactable = usable;
}

/// Opening a box spends one key, in memory and in storage, so the stored count is the one shown.
void SpendOneKey() {
    if (GameManager::Instance) GameManager::Instance->SetKey(-1);
}

}  // namespace

// The first screen to wake keeps Instance; a later one does not replace it, and OnDestroy clears
// it only for its owner.
void UIChestReward::Awake() {
    if (!Instance) Instance = this;
}

void UIChestReward::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIChestReward::OnEnable() {
    UIUpdate();
}

void UIChestReward::Start() {
    UIUpdate();
    for (int i = 0; i < BoxCount(); ++i) {
        if (Button* button = Box(i)->GetComponent<Button>())
            button->onClick.AddListener([this, i] { OpenBox(i); });
    }
    if (Rewards.empty()) LogOnce("UIChestReward: Rewards is empty; every box holds only its random addition");
}

void UIChestReward::UIUpdate() {
    const AppValueController* profile = AppValueController::Instance;
    // The run caps the keys at three; a count from elsewhere is held to the same bounds.
    KeyCount = profile ? std::clamp(profile->KEY, 0, GameManager::MaxKeyCount) : 0;
    // Openings count this one down, while KeyCount stays put as the upper bound of the loop in
    // RandomUnlock.
    KeyCountFor = KeyCount;
    if (Text* text = CoinCountText.Get()) text->text = std::to_string(profile ? profile->MONEY : 0);
    KeyImageUpdate();
}

void UIChestReward::KeyImageUpdate() {
    // Outside 0 to 3 the pictures stay as they are. With KeyCountFor at 2, slots 0 and 1 get
    // KeyOnSprite and the later ones KeyOffSprite.
    if (KeyCountFor < 0 || KeyCountFor > 3) return;
    for (int i = 0; i < static_cast<int>(KeyObject.size()); ++i) {
        GameObject* key = KeyObject[i].Get();
        Image* image = key ? key->GetComponent<Image>() : nullptr;
        if (image) image->sprite = i < KeyCountFor ? KeyOnSprite : KeyOffSprite;
    }
}

void UIChestReward::OpenBox(int index) {
    StartSequence(this, ScaleImage(index));
}

// Everything up to the final co_await runs without suspending, so the key test and the decrement
// cannot be split by another opening: with one key left, a second box finds KeyCountFor at 0 and
// ends there.
Sequence UIChestReward::ScaleImage(int index) {
    GameObject* box = Box(index);
    if (KeyCountFor <= 0 || !box) co_return;
    // RandomUnlock records its own picks, so only a box opened outside it is added here; otherwise
    // the index would be listed twice and the size of UserCount would overstate the boxes taken.
    if (!RandomActive) UserCount.push_back(index);
    Button* button = box->GetComponent<Button>();
    if (button) button->interactable = false;
    // Stays unusable until OnBoxShown, after both tweens.
    SetUsable(BackButton, false);
    KeyCountFor -= 1;
    const BoxParts parts = PartsOf(box, index);
    bool skin = false;
    {
        // The key and what its box holds are stored together; the coins fly in afterwards.
        PrefsBatch together;
        SpendOneKey();
        // The skin is tried first. A false return comes before TryWinSkin has changed any stored
        // data, so the box can fall back to coins and never gives both.
        skin = TryWinSkin(parts.panel, parts.label);
        if (!skin) CreditBox(parts.label);
    }
    KeyImageUpdate();
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Chest);

    // The tween callbacks run later, when the screen or the box may be gone. They check both
    // references before touching `parts`, whose plain pointers lead into the box.
    const Ref<UIChestReward> self(this);
    const Ref<GameObject> opened(box);
    ScaleThen(parts.chest, EndScale, ScaleDuration, [self, opened, parts, skin, duration = ScaleDuration] {
        if (!self || !opened) return;
        if (parts.panel) {
            // Set to zero before the panel is activated, so it does not appear at its full size
            // before growing.
            parts.panel->SetLocalScale(Vec3::Zero);
            parts.panel->gameObject()->SetActive(true);
        }
        ScaleThen(parts.panel, Vec3::One, duration, [self, opened, skin] {
            if (self && opened) self->OnBoxShown(opened, skin);
        });
    });
    if (button) button->SetEnabled(false);
    co_await NextFrame();
}

// The label shows the amount drawn, but RewardedCoin grows only by what the balance gained: if 50
// is drawn and the balance has room for 20, it grows by 20. It adds up over boxes, so a box opened
// before an earlier flight has finished loses nothing from the count.
void UIChestReward::CreditBox(Text* label) {
    const int amount = DrawAmount();
    if (label) label->text = std::to_string(amount);
    AppValueController* profile = AppValueController::Instance;
    if (!profile) return;
    // What the balance took (a full one stops at the top) is what the flight counts in.
    const int before = profile->MONEY;
    if (profile->GameMoneyEconomy(amount))
        profile->RewardedCoin = SaturatingAdd(profile->RewardedCoin, profile->MONEY - before);
}

// Adds a random offset to a randomly picked entry of Rewards. An entry of 100 with an offset of
// -31 pays 69; an entry of 20 with the same offset would give -11 and pays 0.
int UIChestReward::DrawAmount() {
    RandomRewardsPlus = Random::Range(-31, 31);
    // The result is used as an index, so this relies on Range leaving out its upper bound. With
    // Rewards empty it is drawn but not used.
    RandomRewards = Random::Range(0, static_cast<int>(Rewards.size()));
    const int base = Rewards.empty() ? 0 : Rewards[RandomRewards];
    // A box never takes coins, whatever the designer's amounts.
    return std::max(base + RandomRewardsPlus, 0);
}

// Last step of an opening, once the panel has reached full size. A skin box returns before the
// flight, since it credited no coins.
void UIChestReward::OnBoxShown(GameObject* box, bool skin) {
    SetUsable(BackButton, true);
    if (skin) {
        if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Unlock);
        return;
    }
    if (UICoinAnimation* flight = box->GetComponent<UICoinAnimation>()) {
        flight->SetRewardButton();
    } else {
        LogOnce("UIChestReward: a box has no UICoinAnimation; its coins wait for the next box's flight");
    }
}

// Tries to give a random locked store item and reports whether it did. After one success skinWon_
// turns later tries down, and the chance is compared with a fresh random value: at 0.25, values
// below 0.25 win. With no store or nothing left to unlock it returns false.
bool UIChestReward::TryWinSkin(Transform* panel, Text* label) {
    if (skinWon_ || SkinRewardChance <= 0.0f || Random::value() >= SkinRewardChance) return false;
    const UIStore* store = StoreTemplate ? StoreTemplate->root().GetComponent<UIStore>() : nullptr;
    if (!store) return false;
    // The store's own reading: the shipped dataset until one is stored, the mended stored one after.
    const std::string& key = store->UIStoreItemsName;
    Stores dataset =
        PrefsStore::HasKey(key) ? StoreDataset::ReadStored(key, store->storesSave) : store->storesSave;
    // The pointers lead into dataset.categories, so that list must not grow or be replaced before
    // Unlock has used them. Items of all categories share one list, so each locked item is equally
    // likely, however many its category holds.
    std::vector<std::pair<Category*, std::string>> locked;
    for (Category& category : dataset.categories) {
        for (const Items& item : category.items) {
            if (!item.isBuyed) locked.emplace_back(&category, item.ItemName);
        }
    }
    if (locked.empty()) return false;
    const auto& [category, name] = locked[Random::Range(0, static_cast<int>(locked.size()))];
    StoreDataset::Unlock(*category, name);
    StoreDataset::Write(key, dataset);
    // The store prices the next unlock by the skins unlocked, this one included.
    if (AppValueController* profile = AppValueController::Instance)
        profile->StoreItemMoneyCost = profile->ComputeStoreItemMoneyCost();
    skinWon_ = true;
    if (label) label->text = SkinRewardText;
    // The picture is looked up in the store template's own dataset, not in the copy just written.
    // If it or the image is missing, the skin is still won and only the panel's picture stays
    // unchanged.
    Sprite* picture = StoreDataset::Picture(store->storesSave, name);
    Transform* shown = ChildAt(panel, 1);
    Image* image = shown ? shown->gameObject()->GetComponent<Image>() : nullptr;
    if (image && picture) image->sprite = picture;
    return true;
}

// Opens random boxes not yet taken, 0.1 seconds apart, until the keys or the boxes run out.
// RandomActive stays set throughout, so ScaleImage leaves the recording of picks to this loop.
Sequence UIChestReward::RandomUnlock() {
    RandomActive = true;
    SetBlocker(true);
    const int boxes = BoxCount();
    for (int i = 0; i < KeyCount && KeyCountFor != 0; ++i) {
        // Must come before the draw: with every box taken, the search below would never find a
        // free index. It also ends the loop when there are no boxes at all.
        if (static_cast<int>(UserCount.size()) >= boxes) {
            SetUsable(unlockRandomButton, false);
            SetUsable(getKeyButton, false);
            break;
        }
        int r = Random::Range(0, boxes);
        while (std::find(UserCount.begin(), UserCount.end(), r) != UserCount.end()) {
            r = Random::Range(0, boxes);
            // Waiting a frame after each redraw spreads a run of taken picks over several frames
            // instead of holding up one.
            co_await NextFrame();
        }
        OpenBox(r);
        UserCount.push_back(r);
        co_await WaitSeconds(0.1f);
    }
    SetBlocker(false);
    RandomActive = false;
}

void UIChestReward::SetUnlockRandomButton() {
    // The blocker keeps a second press out; this keeps out one that comes another way.
    if (RandomActive) return;
    StartSequence(this, RandomUnlock());
}

void UIChestReward::SetADSRewardCoinButton() {
    if (AdsManager* ads = AdsManager::Instance) ads->ShowAdReward(ads->reward3xKey);
}

void UIChestReward::SetBackButton() {
    // After a won level (whose payout has advanced the level number) the next level is built; from
    // the menu the same level waits to be played.
    const GameManager* game = GameManager::Instance;
    LevelController* levels = LevelController::Instance;
    if (game && game->IsLevelSuccess && levels) levels->GenerateLevel();
    UIChange(static_cast<int>(UIPrefabNames::MainMenu));
}

// `index` is a UIPrefabNames value passed as an int, as SetBackButton does.
void UIChestReward::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}

// Without a content parent the count is 0, so Start binds no buttons and RandomUnlock has nothing
// to draw from.
int UIChestReward::BoxCount() const {
    const Transform* parent = ItemContentParent.Get();
    return parent ? parent->childCount() : 0;
}

// Null for an index out of range, which ScaleImage tests; Start can skip the test because it stays
// below BoxCount.
GameObject* UIChestReward::Box(int index) const {
    Transform* box = ChildAt(ItemContentParent.Get(), index);
    return box ? box->gameObject() : nullptr;
}

void UIChestReward::SetBlocker(bool shown) {
    if (Image* blocker = BlockImage.Get()) blocker->gameObject()->SetActive(shown);
}
