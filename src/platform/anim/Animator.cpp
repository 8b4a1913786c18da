/*
 * Parameters are looked up with find, so reading one that was never set adds no entry.
 */
#include "platform/anim/Animator.h"

#include "platform/core/FieldTraits.h"

REGISTER_COMPONENT(Animator, Field("speed", &Animator::speed));

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    // Cleared before returning, so a second call gives false until SetTrigger runs again.
    it->second = false;
    return true;
}

float Animator::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}
