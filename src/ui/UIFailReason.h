#pragma once
// The one line on the level-failed screen that says why the run failed (which way to lean, a ring
// too short, an obstacle), from the cause the game manager kept. With no known cause the line is
// hidden rather than left blank.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;

class UIFailReason : public Component {
public:
    /// The line's backdrop and text, hidden together when there is nothing to say.
    Ref<GameObject> ReasonLine;
    Ref<Text> ReasonText;

    void OnEnable() override;
    /// Writes the line for the last fail in the chosen language.
    void UIUpdate();
};
