#pragma once
// The chest screen: nine closed boxes and three key icons. Each key held opens one box, which grows,
// shows its coin amount and flies the coins into the balance; the random-unlock button opens the
// remaining boxes for the player, a rewarded video refills the keys, and the back button goes on to
// the next level after a won level, or to the main menu on the same level when the screen was opened
// from the menu. Opening a box spends one key and pays what the box holds, both in one save; the
// box's coin flight then only counts them in.
//
// A box may instead hold a ring skin of the store: with SkinRewardChance, while the store has a
// locked skin, and once per visit at most. The skin is unlocked in the store's dataset at once.
//
// A box is a child of ItemContentParent with a Button and a UICoinAnimation. Its first child holds
// the closed chest picture (child 0) and the reward panel (child 1, hidden until the box opens),
// whose child 2 is the label of the box's amount.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class Button;
class GameObject;
class Image;
class Sprite;
class Template;
class Text;
class Transform;

class UIChestReward : public Component {
public:
    /// The chest screen on display; taken by a new screen when empty, given up as its screen goes.
    static inline UIChestReward* Instance = nullptr;

    /// Shows MONEY.
    Ref<Text> CoinCountText;
    /// Parent of the boxes; child i is box i.
    Ref<Transform> ItemContentParent;
    /// Key icon lit and unlit.
    Sprite* KeyOnSprite = nullptr;
    Sprite* KeyOffSprite = nullptr;
    /// Full-screen blocker shown while the random unlock runs.
    Ref<Image> BlockImage;
    /// Keys held when the screen was last refreshed; bounds the random unlock.
    int KeyCount = 0;
    /// Scale the closed chest picture grows to when its box opens.
    Vector3 EndScale{1.2f, 1.2f, 1.2f};
    /// Seconds of each of the two opening tweens.
    float ScaleDuration = 0.25f;
    /// Leaves the screen; not usable while a box is opening.
    Ref<Button> BackButton;
    /// Boxes that may still be opened on this visit; drives the key icons.
    int KeyCountFor = 0;
    /// The key icons, left to right.
    std::vector<Ref<GameObject>> KeyObject;
    /// Base coin amounts a box can hold; each box adds a random -31..30 to one of them.
    std::vector<int> Rewards;
    /// Index into Rewards of the last drawn amount.
    int RandomRewards = 0;
    /// Random addition of the last opened box.
    int RandomRewardsPlus = 0;
    /// Indexes of the boxes opened on this visit.
    std::vector<int> UserCount;
    /// The random unlock is running.
    bool RandomActive = false;
    Ref<Button> unlockRandomButton;
    /// The rewarded-video button that refills the keys.
    Ref<Button> getKeyButton;
    /// Chance, 0..1, that an opened box holds a locked store skin instead of coins; default 0.
    float SkinRewardChance = 0.0f;
    /// The store screen's template, whose shipped dataset names the skins and their pictures.
    Template* StoreTemplate = nullptr;
    /// What a skin box shows in place of an amount.
    std::string SkinRewardText = "NEW SKIN";

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Start() override;

    /// Takes the keys held and the balance, and lights the key icons.
    void UIUpdate();
    /// Lights the first KeyCountFor key icons; any count outside 0..3 leaves them as they are.
    void KeyImageUpdate();
    void OpenBox(int index);
    /// The opening of one box; without a key left nothing happens.
    Sequence ScaleImage(int index);
    /// Opens closed boxes at random while opens are left.
    Sequence RandomUnlock();
    void SetUnlockRandomButton();
    /// Asks for the rewarded video that refills the keys.
    void SetADSRewardCoinButton();
    /// On to the main menu: after a won level with the next level built, else on the same level.
    void SetBackButton();
    void UIChange(int index);
    void SetLanguage() {}

private:
    int BoxCount() const;
    GameObject* Box(int index) const;
    /// Draws the box's amount, shows it on `label` and pays it; its coins fly in later.
    void CreditBox(Text* label);
    /// The box's amount: a drawn base plus the random addition, never below zero.
    int DrawAmount();
    /// Unlocks a random locked store skin when the box holds one, showing it on the box's panel.
    bool TryWinSkin(Transform* panel, Text* label);
    /// The reward panel has grown: the player may leave, and a coin box flies its coins.
    void OnBoxShown(GameObject* box, bool skin);
    void SetBlocker(bool shown);

    /// A skin has been won on this visit.
    bool skinWon_ = false;
};
