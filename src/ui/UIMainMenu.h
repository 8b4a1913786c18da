#pragma once
// The main menu between runs: the level and the coins, a tap to play, and the ways to the store,
// the chest screen, the settings popup and the game's social pages.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class UIMainMenu : public Component {
public:
    Ref<Text> CoinText;
    Ref<Text> LevelText;

    void OnEnable() override;

    /// "LEVEL " and the level number; the coins.
    void UIUpdate();
    /// The menu's fixed texts are its template's.
    void SetLanguage() {}
    void UIChange(int index);
    /// Starts the run: the HUD is requested and the run set going.
    void SetPlayButton();
    void SetStoreButton();
    void SetTestChestButton();
    void SetSettingsButton();
    void SetInstagramButton();
    void SetTwitterButton();
};
