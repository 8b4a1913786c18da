/*
 * Keeps the contact trails a fixed distance ahead of the object they follow and shows one set of
 * them at a time. Each accepted status switches all six trail objects on or off, so nothing from
 * the previous set stays visible.
 */
#include "ring/TrailController.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(TrailController, Field("Parent", &TrailController::Parent),
                   Field("RightTrail", &TrailController::RightTrail),
                   Field("LeftTrail", &TrailController::LeftTrail),
                   Field("RightMiddleTrail", &TrailController::RightMiddleTrail),
                   Field("LeftMiddleTrail", &TrailController::LeftMiddleTrail),
                   Field("RightStickTrail", &TrailController::RightStickTrail),
                   Field("LeftStickTrail", &TrailController::LeftStickTrail));

namespace {

void Show(const Ref<GameObject>& trail, bool on) {
    if (GameObject* object = trail.Get()) object->SetActive(on);
}

}  // namespace

void TrailController::Awake() {
    Instance = this;
}

void TrailController::OnEnable() {
    // Hides trails that were left active and brings the stored status in line with what is shown.
    SetTrailStatus(TrailState::Off);
}

void TrailController::OnDestroy() {
    // The check keeps a controller that is destroyed late from clearing an instance that has since
    // replaced it.
    if (Instance == this) Instance = nullptr;
}

void TrailController::LateUpdate() {
    // The lead runs along world z, so a followed object at z 10 puts the trails at 11.2 whichever
    // way it faces. Only the position is written, which preserves the angle a two-stick section
    // sets.
    if (GameObject* followed = Parent.Get())
        transform()->SetPosition(followed->transform()->position() + Vector3(0.0f, 0.0f, Lead));
}

void TrailController::SetTrailStatus(int whichStatus) {
    // Returns before the status is stored, so TrailStatus() keeps matching the trails on screen.
    if (whichStatus < TrailState::Off || whichStatus > TrailState::Sticks) return;
    status_ = whichStatus;
    Show(LeftTrail, whichStatus == TrailState::LeftSide);
    Show(RightTrail, whichStatus == TrailState::RightSide);
    Show(RightMiddleTrail, whichStatus == TrailState::MiddleEdges);
    Show(LeftMiddleTrail, whichStatus == TrailState::MiddleEdges);
    Show(RightStickTrail, whichStatus == TrailState::Sticks);
    Show(LeftStickTrail, whichStatus == TrailState::Sticks);
}
