#pragma once
// Settings shared by a whole UI subtree: an alpha that multiplies every colour below it
// (screen fades), whether its buttons react, and whether it catches the pointer at all.

#include "platform/core/Component.h"
#include "platform/ui/Fraction.h"

class CanvasGroup : public Component {
public:
    /// Multiplies the alpha of everything in the subtree, 0..1; default 1.
    Fraction alpha = 1.0f;
    /// Buttons and sliders in the subtree react to the pointer; default true.
    bool interactable = true;
    /// The subtree's raycast targets can be hit; false lets the pointer through; default true.
    bool blocksRaycasts = true;

    /// False when this object or an ancestor has an enabled group that is not interactable.
    static bool AllowsInteraction(const GameObject& object);
};
