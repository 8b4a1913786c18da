/*
 * Forwards the end of a press to an event, dropping the screen position.
 */
#include "platform/ui/PointerUpArea.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"

REGISTER_COMPONENT(PointerUpArea, Field("onPointerUp", &PointerUpArea::onPointerUp));

void PointerUpArea::OnPointerUp(Vector2) {
    onPointerUp.Invoke();
}
