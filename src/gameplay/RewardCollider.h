#pragma once
// The reward of one multiplier cube beyond the finish; a ring part that touches the cube books it.

#include "platform/core/Component.h"

class RewardCollider : public Component {
public:
    /// The cube's multiplier, set when the row is built.
    float RewardMultiplier = 1.0f;
};
