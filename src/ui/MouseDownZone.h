#pragma once
// The main menu's play area: a touch anywhere in it starts the run, unless the game is paused
// (the settings popup is open) or the menu is not the screen shown. The press that starts the run
// is handed to the game, which steers with it from that moment.

#include "platform/core/Component.h"
#include "platform/ui/UIPointerHandler.h"

class MouseDownZone : public Component, public UIPointerHandler {
public:
    void OnPointerDown(Vector2 screenPosition) override;
};
