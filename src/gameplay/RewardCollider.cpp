/*
 * Registers the component with its multiplier as a named field.
 */
#include "gameplay/RewardCollider.h"

#include "platform/core/FieldTraits.h"

REGISTER_COMPONENT(RewardCollider, Field("RewardMultiplier", &RewardCollider::RewardMultiplier));
