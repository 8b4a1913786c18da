#pragma once
// A ring-part pickup: the runner touching it grows both halves of the ring.

#include "platform/core/Component.h"

class Coin : public Component {
public:
    /// Ring parts added to each half.
    int CoinAmount = 2;

    void OnTriggerEnter(Collider* other) override;
    /// Only the runner itself, not its ring parts.
    bool HearsTrigger(const Collider& other) const override;

private:
    bool IsEnabled = true;
};
