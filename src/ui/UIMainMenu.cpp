/*
 * Fills the main menu's level and coin lines and turns its buttons into requests to other
 * managers. Screen buttons go through UIChange to UIManager's screen path, settings take its popup
 * path, and the social buttons open links held by AppValueController. Each manager is tested
 * before use, so a call to a missing one is skipped.
 */
#include "ui/UIMainMenu.h"

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/sdk/Browser.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "services/LanguageManager.h"
#include "ui/UIManager.h"

REGISTER_COMPONENT(UIMainMenu, Field("CoinText", &UIMainMenu::CoinText),
                   Field("LevelText", &UIMainMenu::LevelText), Method("UIUpdate", &UIMainMenu::UIUpdate),
                   Method("UIChange", &UIMainMenu::UIChange),
                   Method("SetPlayButton", &UIMainMenu::SetPlayButton),
                   Method("SetStoreButton", &UIMainMenu::SetStoreButton),
                   Method("SetTestChestButton", &UIMainMenu::SetTestChestButton),
                   Method("SetSettingsButton", &UIMainMenu::SetSettingsButton),
                   Method("SetInstagramButton", &UIMainMenu::SetInstagramButton),
                   Method("SetTwitterButton", &UIMainMenu::SetTwitterButton));

void UIMainMenu::OnEnable() {
    UIUpdate();
}

// Also called by the settings popup after a language change, since the level line is composed
// here. Without a LevelController the level reads 1, and without an AppValueController the coins
// read 0.
void UIMainMenu::UIUpdate() {
    const int level = LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 1;
    if (Text* text = LevelText.Get())
        text->text = LanguageManager::TextFor("Level") + " " + std::to_string(level);
    const int money = AppValueController::Instance ? AppValueController::Instance->MONEY : 0;
    if (Text* text = CoinText.Get()) text->text = std::to_string(money);
}

void UIMainMenu::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}

void UIMainMenu::SetPlayButton() {
    UIChange(static_cast<int>(UIPrefabNames::UIGamePlay));
    // A second tap before the menu is gone finds the run started and starts nothing.
    if (GameManager::Instance) GameManager::Instance->StartRun();
}

void UIMainMenu::SetStoreButton() {
    UIChange(static_cast<int>(UIPrefabNames::UIShop));
}

void UIMainMenu::SetTestChestButton() {
    UIChange(static_cast<int>(UIPrefabNames::UIChestReward));
}

void UIMainMenu::SetSettingsButton() {
    // The popup path has its own parent and busy flag, so the menu stays in place and a running
    // screen change does not block this request.
    if (UIManager::Instance)
        UIManager::Instance->UIPopupCreatePrefabs(static_cast<int>(UIPrefabNames::UIPopupSettings));
}

void UIMainMenu::SetInstagramButton() {
    if (AppValueController::Instance) Browser::OpenURL(AppValueController::Instance->InstagramLink);
}

void UIMainMenu::SetTwitterButton() {
    if (AppValueController::Instance) Browser::OpenURL(AppValueController::Instance->TwitterLink);
}
