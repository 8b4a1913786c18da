#pragma once
// An animation controller's parameters: bools, triggers and floats by name.
// The component that poses a model reads them each frame and consumes the
// triggers it has acted on, as a state machine would on its transitions.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    /// Fires a trigger; it stays set until a pose consumes it.
    void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
    /// True once per firing: reads the trigger and clears it.
    bool ConsumeTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    /// The float parameter, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;

    /// Playback speed of every pose, 1 = normal.
    float speed = 1.0f;

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, float, std::less<>> floats_;
};
