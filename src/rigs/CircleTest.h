#pragma once
// Rig A of the ring: parts collected in pairs around a hand-placed pivot, and a break that
// rebuilds the ring at once around a pivot taken from the other half. Controls on screen call
// CollectObjects and the two break buttons; NewObstacle hits start the breaks through
// NewGameManager.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class GameObject;
class Template;
class Transform;

class CircleTest : public Component {
public:
    static inline CircleTest* Instance = nullptr;

    /// Collecting stops after the pair that takes both halves together past this many parts.
    static constexpr int MaxTotalCount = 57;

    Template* CirclePartPrefab = nullptr;
    Ref<Transform> RightCircleParent;
    Ref<Transform> LeftCircleParent;
    /// Holds the pivot as its first child.
    Ref<Transform> MainCircleParent;
    std::vector<Ref<GameObject>> LeftObjects;
    std::vector<Ref<GameObject>> RightObjects;
    Ref<GameObject> CurrentPivotGameObject;
    int LeftObjectsCount = 0;
    int RightObjectsCount = 0;
    /// Parts destroyed by breaks, per half, since the rig started.
    int LeftBreakCounter = 0;
    int RightBreakCounter = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Adds `amount` pairs, one part on each side per pair.
    void CollectObjects(int amount);
    /// Controls: break a half from `leftIndex` / `rightIndex` outward.
    void SetLeftBreakButton(int leftIndex);
    void SetRightBreakButton(int rightIndex);
    Sequence SetBreakLeft(int leftMinimumIndex);
    Sequence SetBreakRight(int rightMinimumIndex);
    /// Moves the pivot to a part of the other half after `breakAmount` parts broke off.
    Sequence FindNewPivotGameObject(bool isRight, int breakAmount);
    /// Rebuilds both halves evenly around the pivot.
    Sequence CreateNewListsAfterBreak();
    /// Turns the rig at once to bring the new pivot back to the bottom.
    void CircleRotateAnim(bool isRight, int breakCount);

private:
    Sequence SetBreak(bool right, int minimumIndex);
    void AddPart(bool right, int index, float pivotAngle);
    float PivotAngle() const;
};
