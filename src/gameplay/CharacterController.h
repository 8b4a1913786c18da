#pragma once
// The runner: rides forward on its own and turns the player's sideways drag into
// a roll about the direction of travel. Its trigger fails the run on an
// obstacle, ends it at the finish and picks up keys.
//
// The ride advances on the physics step, so what the runner meets, and when, is the same at any
// frame rate; a frame between two steps shows the runner where its ride has got to by then. The drag
// is measured in pixels of the UI's reference width, so a swipe across the same share of the screen
// rolls as far on every screen and pixel density.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class CanvasScaler;

class CharacterController : public Component {
public:
    /// Forward speed, metres per second.
    float MovementSpeed = 9.0f;
    /// Steering gain, degrees of roll per pixel of the UI's reference width dragged, per second of
    /// physics step.
    float RotateSensivity = 8.0f;

    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    /// Obstacles, keys and the finish.
    bool HearsTrigger(const Collider& other) const override;
    /// The steering step: a held pointer rolls the runner by its horizontal motion.
    void CharacterMovement();
    /// Degrees of roll that a drag of one screen pixel across gives on this screen.
    float RollPerPixel() const;

private:
    /// The run is on: the runner rides and steers.
    static bool Riding();
    /// Reference pixels per screen pixel across, by the UI's canvas scaler.
    float ReferenceUnitsPerPixel() const;
    /// Rolls by the pointer's horizontal motion from `currentMousePos` to `pointer`.
    void RollTo(Vector2 pointer);

    Vector3 preMousePos{0.0f};
    Vector3 currentMousePos{0.0f};
    Vector3 deltaMousePos{0.0f};
    /// The last frame this step saw the pointer held.
    long lastHeldFrame_ = -2;
    /// Where the ride's last physics step put the runner, and where a frame last showed it.
    Vector3 steppedPosition_{0.0f};
    Vector3 shownPosition_{0.0f};
    mutable Ref<CanvasScaler> scaler_;
};
