#pragma once
// Something on or over the road that moves in one of three ways: back and forth,
// spinning, or swinging about a pivot while the swung part spins. A ring part it
// touches is marked and breaks off at the next exit gate; during a combo the
// obstacle is smashed instead. The runner itself fails on touching one.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameObject;

class Obstacle : public Component {
public:
    /// Mode 1: MovementObject moves back and forth along MovementWay between the x limits.
    bool OnlyMovement = false;
    Ref<GameObject> MovementObject;
    /// Direction and relative speed per axis, in the object's own axes, metres per second.
    Vector3 MovementWay{0.0f};
    /// Turning points; only x is used (the object's local x).
    Vector3 MinLimit{0.0f};
    Vector3 MaxLimit{0.0f};
    float MovementSpeed = 1.0f;
    /// True moves along MovementWay, false against it.
    bool MovementStatus = true;
    /// Mode 2: RotateObject spins steadily by RotateWay x RotateSpeed degrees per second.
    bool OnlyRotate = false;
    Ref<GameObject> RotateObject;
    Vector3 RotateWay{0.0f};
    float RotateSpeed = 1.0f;
    /// Mode 3: PivotRotateObject swings between zMinLimit and zMaxLimit (world z, degrees) while
    /// RotateGameObject spins on its own; both use RotateWayPivotObject's rates per axis.
    bool PivotRotate = false;
    Ref<GameObject> PivotRotateObject;
    Ref<GameObject> RotateGameObject;
    Vector3 RotateWayPivotObject{0.0f};
    float PivotRotateSpeed = 1.0f;
    float SelfSpeed = 1.0f;
    float zMinLimit = -45.0f;
    float zMaxLimit = 45.0f;
    /// Current swing direction, +1 or -1.
    int RotateWayControl = 1;
    /// The obstacle reacts to ring parts only while true.
    bool IsEnabled = true;

    /// Moves on the physics step, so the ring meets it in the same place at any frame rate.
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    /// Ring parts.
    bool HearsTrigger(const Collider& other) const override;
    /// One physics step of the obstacle's movement.
    void SetObstacleMovement();

private:
    void Move(float dt);
    void Spin(float dt);
    void Swing(float dt);
    void Smash();
};
