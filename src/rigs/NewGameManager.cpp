/*
 * Turns the parts marked in the two break lists into breaks on the scene's CircleTest, using the
 * smallest marked Index of each half. The lists are filled by the caller before FindMinIndex runs
 * and are not cleared here.
 */
#include "rigs/NewGameManager.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/sequence/SequenceRunner.h"
#include "rigs/CircleTest.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(NewGameManager);

void NewGameManager::Awake() {
    Instance = this;
}

void NewGameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NewGameManager::FindMinIndex() {
    LeftBreakMinIndex = CircleManager::MinIndex(LeftBreakObjects);
    RightBreakMinIndex = CircleManager::MinIndex(RightBreakObjects);
    CircleTest* rig = gameObject()->scene()->FindObjectOfType<CircleTest>();
    if (!rig) return;
    // MinIndex gives 0 for a list without ring parts, so an unmarked half is left alone; marks 5,
    // 3 and 7 would break from 3 outward.
    if (LeftBreakMinIndex > 0) StartSequence(rig, rig->SetBreakLeft(LeftBreakMinIndex));
    if (RightBreakMinIndex > 0) StartSequence(rig, rig->SetBreakRight(RightBreakMinIndex));
}
