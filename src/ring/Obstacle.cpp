/*
 * Moves an obstacle on the physics step in one of three modes and reacts to the ring parts that
 * touch it. Each step runs the mover of the first mode flag that is set; back-and-forth movement
 * and swinging keep their direction in a field, so it carries over to the next step. On a touch, a
 * running combo destroys the obstacle at once. Otherwise the part is marked and queued in the ring
 * manager's left or right break list, which the break at the next gate works from.
 */
#include "ring/Obstacle.h"

#include "gameplay/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider.h"
#include "ring/Circle.h"
#include "ring/CircleManager.h"

REGISTER_COMPONENT(
    Obstacle, Field("OnlyMovement", &Obstacle::OnlyMovement),
    Field("MovementObject", &Obstacle::MovementObject), Field("MovementWay", &Obstacle::MovementWay),
    Field("MinLimit", &Obstacle::MinLimit), Field("MaxLimit", &Obstacle::MaxLimit),
    Field("MovementSpeed", &Obstacle::MovementSpeed), Field("MovementStatus", &Obstacle::MovementStatus),
    Field("OnlyRotate", &Obstacle::OnlyRotate), Field("RotateObject", &Obstacle::RotateObject),
    Field("RotateWay", &Obstacle::RotateWay), Field("RotateSpeed", &Obstacle::RotateSpeed),
    Field("PivotRotate", &Obstacle::PivotRotate), Field("PivotRotateObject", &Obstacle::PivotRotateObject),
    Field("RotateGameObject", &Obstacle::RotateGameObject),
    Field("RotateWayPivotObject", &Obstacle::RotateWayPivotObject),
    Field("PivotRotateSpeed", &Obstacle::PivotRotateSpeed), Field("SelfSpeed", &Obstacle::SelfSpeed),
    Field("zMinLimit", &Obstacle::zMinLimit), Field("zMaxLimit", &Obstacle::zMaxLimit),
    Field("RotateWayControl", &Obstacle::RotateWayControl), Field("IsEnabled", &Obstacle::IsEnabled));

void Obstacle::FixedUpdate() {
    SetObstacleMovement();
}

void Obstacle::SetObstacleMovement() {
    const float dt = Time::deltaTime;
    // The flags are tested in order, so with OnlyMovement and OnlyRotate both set only the
    // movement runs.
    if (OnlyMovement) {
        Move(dt);
    } else if (OnlyRotate) {
        Spin(dt);
    } else if (PivotRotate) {
        Swing(dt);
    }
}

// The turning points are tested before the step, so the object overshoots by at most one step.
void Obstacle::Move(float dt) {
    GameObject* object = MovementObject.Get();
    if (!object) return;
    Transform* t = object->transform();
    const float x = t->localPosition().x;
    // Between the limits the direction is kept. With limits -2 and 2 and a MovementWay pointing to
    // positive x, reaching 2.1 turns the object back, and it then runs against MovementWay until x
    // falls below -2.
    if (x > MaxLimit.x) {
        MovementStatus = false;
    } else if (x < MinLimit.x) {
        MovementStatus = true;
    }
    const Vector3 step = MovementWay * (dt * MovementSpeed);
    // The limits compare x in the parent's space, while the step is turned by the object's local
    // rotation and so follows its own axes.
    t->SetLocalPosition(t->localPosition() + t->localRotation() * (MovementStatus ? step : -step));
}

void Obstacle::Spin(float dt) {
    if (GameObject* object = RotateObject.Get()) object->transform()->Rotate(RotateWay * (RotateSpeed * dt));
}

void Obstacle::Swing(float dt) {
    if (GameObject* pivot = PivotRotateObject.Get()) {
        Transform* t = pivot->transform();
        t->Rotate(RotateWayPivotObject * (PivotRotateSpeed * dt * static_cast<float>(RotateWayControl)));
        float z = t->eulerAngles().z;
        // Brings the angle into the signed range of the limits: 350 becomes -10, which can be
        // compared with a minimum such as -45.
        if (z > 180.0f) z -= 360.0f;
        // The flip comes after this step's turn, so the new direction takes effect on the next
        // step.
        if (z > zMaxLimit) {
            RotateWayControl = -1;
        } else if (z <= zMinLimit) {
            RotateWayControl = 1;
        }
    }
    // Independent of the pivot: it spins even when no pivot object is set, and RotateWayControl is
    // left out, so its direction does not change with the swing.
    if (GameObject* spinner = RotateGameObject.Get())
        spinner->transform()->Rotate(RotateWayPivotObject * (SelfSpeed * dt));
}

bool Obstacle::HearsTrigger(const Collider& other) const {
    return other.gameObject()->GetComponent<Circle>() != nullptr;
}

void Obstacle::OnTriggerEnter(Collider* other) {
    Circle* part = other->gameObject()->GetComponent<Circle>();
    CircleManager* ring = CircleManager::Instance;
    if (!IsEnabled || !part || !ring) return;
    // Tested before the part's mark, so a part that is already marked still smashes the obstacle
    // during a combo.
    if (ring->ComboActive) {
        Smash();
        return;
    }
    // A part touched by a second obstacle, or touched twice, enters the break list only once.
    if (part->IsBreak) return;
    part->IsBreak = true;
    (part->IsRight ? ring->RightBreakObjects : ring->LeftBreakObjects).push_back(part->gameObject());
}

// A combo makes the ring a wrecking ball: the obstacle bursts and is gone.
void Obstacle::Smash() {
    CircleManager* ring = CircleManager::Instance;
    GameManager* game = GameManager::Instance;
    if (ring->ComboParticlePrefab) {
        // The burst is handed the trash transform rather than this obstacle, which is destroyed
        // right after.
        Instantiate(*ring->ComboParticlePrefab, transform()->position(), transform()->rotation(),
                    game ? game->TrashTransform : nullptr);
    }
    Destroy(gameObject());
}
