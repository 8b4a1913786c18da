#pragma once
// A ring-part pickup: the runner touching it grows both halves of the ring.

#include "platform/core/Component.h"

class Coin : public Component {
public:
    /// Ring parts added to each half.
    int CoinAmount = 2;

    void OnTriggerEnter(Collider* other) override;

private:
    bool IsEnabled = true;
};
