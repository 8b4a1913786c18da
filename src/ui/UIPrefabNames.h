/*
 * Numbers the screens and popups so that callers can pass a plain int, which the UIManager
 * compares with the identifier in each table row.
 */
#pragma once
// The screen identifiers: which screen a request asks the screen manager for.

#include "platform/core/FieldTraits.h"

enum class UIPrefabNames {
    // The identifier a new table row has until one is chosen.
    None = 0,
    MainMenu = 1,
    UIShop = 2,
    UIChestReward = 3,
    UILevelSuccess = 4,
    UILevelFail = 5,
    UIPopupSettings = 6,
    UIGamePlay = 7
};
ENUM_NAMES(UIPrefabNames, {UIPrefabNames::None, "None"}, {UIPrefabNames::MainMenu, "MainMenu"},
           {UIPrefabNames::UIShop, "UIShop"}, {UIPrefabNames::UIChestReward, "UIChestReward"},
           {UIPrefabNames::UILevelSuccess, "UILevelSuccess"}, {UIPrefabNames::UILevelFail, "UILevelFail"},
           {UIPrefabNames::UIPopupSettings, "UIPopupSettings"}, {UIPrefabNames::UIGamePlay, "UIGamePlay"});
