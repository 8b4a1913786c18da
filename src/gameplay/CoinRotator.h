#pragma once
// A coin on the road. The runner or any ring part touching it takes it: the run
// counts one coin, a splash plays where it was and coin sprites fly to the
// coin counter at the top of the screen.

#include "platform/core/Component.h"

class CoinRotator : public Component {
public:
    /// The coin still works; cleared when it is taken.
    bool IsEnable = true;

    void OnTriggerEnter(Collider* other) override;
    /// The runner and its ring parts.
    bool HearsTrigger(const Collider& other) const override;
};
