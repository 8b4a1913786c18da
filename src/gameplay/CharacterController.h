#pragma once
// The runner: rides forward on its own and turns the player's sideways drag into
// a roll about the direction of travel. Its trigger fails the run on an
// obstacle, ends it at the finish and picks up keys.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CharacterController : public Component {
public:
    /// Forward speed, metres per second.
    float MovementSpeed = 9.0f;
    /// Steering gain, degrees of roll per pixel dragged per second of physics step.
    float RotateSensivity = 12.0f;

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    /// Obstacles, keys and the finish.
    bool HearsTrigger(const Collider& other) const override;
    /// The steering step: a held pointer rolls the runner by its horizontal motion.
    void CharacterMovement();

private:
    /// Rolls by the pointer's horizontal motion from `currentMousePos` to `pointer`.
    void RollTo(Vector2 pointer);

    Vector3 preMousePos{0.0f};
    Vector3 currentMousePos{0.0f};
    Vector3 deltaMousePos{0.0f};
    /// The last frame this step saw the pointer held.
    long lastHeldFrame_ = -2;
};
