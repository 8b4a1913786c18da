/*
 * Forwards the start of a press to an event, dropping the screen position.
 */
#include "platform/ui/PointerDownArea.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"

REGISTER_COMPONENT(PointerDownArea, Field("onPointerDown", &PointerDownArea::onPointerDown));

void PointerDownArea::OnPointerDown(Vector2) {
    onPointerDown.Invoke();
}
