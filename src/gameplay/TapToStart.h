#pragma once
// Starts the run on the first tap while the level waits, the way the main menu's
// play zone does; the game uses it until it has a main menu.

#include "platform/core/Component.h"

class TapToStart : public Component {
public:
    void Update() override;
};
