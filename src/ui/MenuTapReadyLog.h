#pragma once
// Logs, at debug level, the first frame in which the main menu takes a tap: its play zone is what
// a press at the zone's centre reaches (the loading overlay gone, no screen over it) and the game is
// not paused. That is the start as a player feels it:
//   main menu takes a tap 1234 ms after start
// The component goes once it has logged, so later frames pay nothing for it.

#include "platform/core/Component.h"

class MenuTapReadyLog : public Component {
public:
    void Update() override;
};
