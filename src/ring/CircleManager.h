#pragma once
// The ring stack around the runner: a pivot part at the bottom and a left and a
// right half that grow outward from it, 6 degrees of arc per part and at most 29
// parts per half. It also keeps the floating-text pool and the state shared by
// the tilt check, breaking, obstacles and the combo.

#include <string>
#include <vector>

#include "gameplay/FailCause.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class CharacterController;
class GameObject;
class Template;
class Transform;
class UIGamePlay;

class CircleManager : public Component {
public:
    static inline CircleManager* Instance = nullptr;

    /// Degrees of arc one part covers.
    static constexpr float PartDegrees = 6.0f;
    /// Parts one half holds at most.
    static constexpr int MaxHalfCount = 29;
    /// Floating texts in the pool, and how many of them the rotation uses.
    static constexpr int TextPoolSize = 15;
    static constexpr int TextRotation = 14;
    /// Degrees both lean tests add before they compare a half's reach with the horizontal.
    static constexpr float LeanMargin = 8.0f;
    /// Degrees a stick way allows either side of its own angle.
    static constexpr float StickTolerance = 20.0f;
    /// Tilt range in degrees in which the ring spans an empty centre, and the arc in degrees the far
    /// half must cover to bridge it.
    static constexpr float HollowReach = 38.0f;
    static constexpr float HollowGap = 37.0f;
    /// Degrees of lean a quarter way needs at least.
    static constexpr float QuarterLean = 36.0f;

    /// Runner speed restored when a combo ends, metres per second.
    float DefaultRunSpeed = 9.0f;
    /// Runner speed during a combo, metres per second.
    float ComboRunSpeed = 14.0f;
    /// True while a combo runs: the runner is untouchable.
    bool ComboActive = false;
    /// Seconds of a collected part's dissolve-in and a falling copy's dissolve-out.
    float CircleCollectAnimTime = 0.35f;
    /// The ring part, falling copy and closing piece of the selected skin.
    Template* CirclePartPrefab = nullptr;
    Template* FakeCirclePartPrefab = nullptr;
    Template* ComboPrefab = nullptr;
    /// Burst where an obstacle is smashed during a combo.
    Template* ComboParticlePrefab = nullptr;
    /// Effect switched on for the length of a combo.
    Ref<GameObject> ComboCircleParticlePrefab;
    /// The ring root; its world position is the run's progress position.
    Ref<Transform> CircleParent;
    Ref<Transform> RightCircleParent;
    Ref<Transform> LeftCircleParent;
    /// Parent of the pivot part (always its first child) and of the closing piece.
    Ref<Transform> MainCircleParent;
    /// Parent of the character and its car.
    Ref<Transform> CharacterParent;
    /// The halves' parts in the order added, which is Index order.
    std::vector<Ref<GameObject>> LeftObjects;
    std::vector<Ref<GameObject>> RightObjects;
    Ref<GameObject> CurrentPivotGameObject;
    int LeftObjectsCount = 0;
    int RightObjectsCount = 0;
    /// The floating-text pool.
    std::vector<Ref<GameObject>> CharacterCanvasTextList;
    /// Pool entry used by the next floating text; cycles 0..13.
    int CurrentCanvasTextIndex = 0;
    /// The closing piece of a full ring, or null.
    Ref<GameObject> InstantiatedComboPrefab;
    /// Turn in degrees of the last re-balancing.
    float CalculatedAngle = 0.0f;
    /// Parts hit by obstacles since the last break.
    std::vector<Ref<GameObject>> LeftBreakObjects;
    std::vector<Ref<GameObject>> RightBreakObjects;
    int LeftBreakMinIndex = 0;
    int RightBreakMinIndex = 0;
    /// Target local Euler angles of CircleParent for the last re-balancing turn.
    Vector3 FinalAngle{0.0f};
    /// Kind of road section under the runner, 1..7; 1 is the plain road.
    int RoadType = 1;
    /// Tilt in degrees that the current stick way requires.
    float CurrentStickWayAngle = 0.0f;
    /// The run HUD, which links itself here when it starts.
    Ref<UIGamePlay> uIGamePlay;

    void Awake() override;
    void OnDestroy() override;
    /// Runs the tilt check while a run is on, on the physics step like the ride it checks.
    void FixedUpdate() override;

    /// The ring of a new level: the old parts, character and car destroyed, the lists and counts
    /// empty, the ring upright on the plain road, and a fresh pivot part fully shown.
    void ResetForLevel();
    /// Grows both halves by up to `amount` parts each (a ring-part pickup).
    void CollectObjects(int amount);
    /// Fills the floating-text pool with 15 inactive texts under the character canvas.
    void FillCharacterCanvasTextList();
    /// Shows a floating text on the current pool entry and advances the rotation.
    void ShowFloatingText(const std::string& text, bool isCombo);
    /// The smallest Index among the marked parts, or 0 when none is marked.
    static int MinIndex(const std::vector<Ref<GameObject>>& marked);
    /// Wraps an angle into [0, 360] (exactly 360 stays 360).
    static float NormalizeAngle(float angle);
    /// The normalised angle mapped into (-180, 180], as the tilt check reads a roll.
    static float SignedAngle(float angle);
    /// The tilt check: compares the ring's lean and half lengths with the road kind under it and
    /// fails the run on a misfit.
    void AngleControl();
    /// The break at an exit gate: the marked parts fall off, and a moment later the ring
    /// re-balances around a new pivot.
    Sequence FindMinIndex();
    /// Drops a half's parts from `minimumIndex` outward.
    void SetBreakLeft(int leftMinimumIndex);
    void SetBreakRight(int rightMinimumIndex);
    /// Picks the pivot near the middle of what is left, turns the ring to bring it to the old
    /// pivot's place and rebuilds both halves evenly around it.
    void FindNewMainPivotObject();
    /// Rebuilds both halves around the new pivot.
    void CreateNewLists(int finalLeftAmount, int finalRightAmount);
    /// A dissolving copy of a dropped part that is flung away and falls.
    Sequence CreateFakeCirclePartPrefab(GameObject* tempBreakPart);
    /// The combo: three seconds at combo speed, untouchable, with the ring closed.
    Sequence SetComboObject();

private:
    void AddPart(bool right, float pivotAngle);
    /// The run HUD: its link, else the one in the scene.
    UIGamePlay* Hud();
    /// The combo's second step, run however the combo sequence ends.
    void EndCombo(CharacterController* runner);
    void SetBreak(bool right, int minimumIndex);
    GameObject* RebuildPart(bool right, const Vector3& pivotEuler);
    /// The runner's roll in (-180, 180].
    float Tilt() const;
    /// On a special stretch with the floor under the runner: no lean is needed.
    bool Grounded();
    /// The ring leans left: its right half must still reach the road.
    void LeftLeanTest(float tilt);
    /// The ring leans right: its left half must still reach the road.
    void RightLeanTest(float tilt);
    void Ride(int trailStatus);
    void SetTrails(int trailStatus);
    void SetFlying(bool flying);
    /// Fails the run, saying why; a combo forgives it.
    void Fail(FailCause cause);

    SequenceHandle combo_;
};
