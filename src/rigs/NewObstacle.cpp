/*
 * On a touch, empties the manager's break lists, marks the touched ring part on its side and has
 * the manager start the break.
 */
#include "rigs/NewObstacle.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "rigs/NewGameManager.h"
#include "ring/Circle.h"

REGISTER_COMPONENT(NewObstacle, Field("IsEnabled", &NewObstacle::IsEnabled));

void NewObstacle::OnTriggerEnter(Collider* other) {
    NewGameManager* manager = NewGameManager::Instance;
    if (!IsEnabled || !manager) return;
    manager->LeftBreakObjects.clear();
    manager->RightBreakObjects.clear();
    if (Circle* part = other->gameObject()->GetComponent<Circle>()) {
        IsEnabled = false;
        part->IsBreak = true;
        (part->IsRight ? manager->RightBreakObjects : manager->LeftBreakObjects)
            .push_back(part->gameObject());
    }
    // Runs for a touch by something other than a ring part too; both lists are then empty, both
    // minimum indices become 0 and no break starts.
    manager->FindMinIndex();
}
