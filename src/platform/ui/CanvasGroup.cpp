/*
 * Finds out whether a UI object may react by climbing from it to the top of its hierarchy.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(CanvasGroup, Field("alpha", &CanvasGroup::alpha),
                   Field("interactable", &CanvasGroup::interactable),
                   Field("blocksRaycasts", &CanvasGroup::blocksRaycasts));

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const auto* group = t->gameObject()->GetComponent<CanvasGroup>();
        // Disabled groups are passed over, and an interactable group does not cancel a blocking
        // one higher up.
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}
