/*
 * Tells the ring which kind of road it is on for as long as it overlaps this trigger. Enter and
 * stay share one routine that writes the kind into the ring and, for the two-stick kind, also the
 * tilt to hold. The exit goes back to the plain road and hides the trails, unless the run is
 * already over.
 */
#include "ring/RoadType.h"

#include "gameplay/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "ring/CircleManager.h"
#include "ring/TrailController.h"

REGISTER_COMPONENT(RoadType, Field("LeftHalfWay", &RoadType::LeftHalfWay),
                   Field("RightHalfWay", &RoadType::RightHalfWay),
                   Field("DoubleStickWay", &RoadType::DoubleStickWay),
                   Field("CenterEmptyWay", &RoadType::CenterEmptyWay),
                   Field("RightQuarterWay", &RoadType::RightQuarterWay),
                   Field("LeftQuarterWay", &RoadType::LeftQuarterWay));

int RoadType::Kind() const {
    if (LeftHalfWay) return RoadKind::LeftHalf;
    if (RightHalfWay) return RoadKind::RightHalf;
    if (DoubleStickWay) return RoadKind::DoubleStick;
    if (CenterEmptyWay) return RoadKind::CenterEmpty;
    if (RightQuarterWay) return RoadKind::RightQuarter;
    if (LeftQuarterWay) return RoadKind::LeftQuarter;
    return RoadKind::Plain;
}

float RoadType::NormalizeAngle(float angle) {
    return CircleManager::NormalizeAngle(angle);
}

void RoadType::OnTriggerEnter(Collider* other) {
    Enter(other);
}

// The stay repeats every physics step, so leaving an overlapping section cannot leave the
// ring on the plain road while it is still inside this one.
void RoadType::OnTriggerStay(Collider* other) {
    Enter(other);
}

bool RoadType::HearsTrigger(const Collider& other) const {
    return other.gameObject()->GetComponent<CircleManager>() != nullptr;
}

void RoadType::Enter(Collider* other) {
    CircleManager* ring = other->gameObject()->GetComponent<CircleManager>();
    if (!ring) return;
    circleManager.Reset(ring);
    const int kind = Kind();
    // A section with no flag set writes nothing, so it cannot overwrite the kind given by a
    // section it overlaps.
    if (kind == 1) return;
    ring->RoadType = kind;
    // Only the two-stick kind carries an angle; the other kinds leave CurrentStickWayAngle at its
    // last value.
    if (kind != 4) return;
    Transform* piece = transform()->parent();
    // The tilt is the world roll of the parent piece: 330 degrees becomes -30, and a section
    // without a parent counts as 0.
    const float angle = CircleManager::SignedAngle(piece ? piece->eulerAngles().z : 0.0f);
    ring->CurrentStickWayAngle = angle;
    if (TrailController::Instance)
        TrailController::Instance->transform()->SetEulerAngles({0.0f, 0.0f, angle});
}

void RoadType::OnTriggerExit(Collider* other) {
    if (!HearsTrigger(*other)) return;
    const GameManager* game = GameManager::Instance;
    // After a game over the trails, their angle and the ring's road kind stay as they were when
    // the run ended.
    if (game && game->IsGameOver) return;
    if (TrailController* trails = TrailController::Instance) {
        // Status 0 hides every trail, and the angle is cleared because a two-stick section may
        // have turned the controller.
        trails->SetTrailStatus(0);
        trails->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    }
    if (circleManager) circleManager->RoadType = RoadKind::Plain;
}
