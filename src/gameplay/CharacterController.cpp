#include "gameplay/CharacterController.h"

#include "gameplay/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/CanvasScaler.h"
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"
#include "services/SoundManager.h"
#include "ui/UIGamePlay.h"

REGISTER_COMPONENT(CharacterController, Field("MovementSpeed", &CharacterController::MovementSpeed),
                   Field("RotateSensivity", &CharacterController::RotateSensivity));

namespace {

// An obstacle's trigger may sit on a moving child of the obstacle's body.
bool IsObstacle(const Collider& other) {
    if (other.gameObject()->GetComponent<Obstacle>()) return true;
    const Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject()->GetComponent<Obstacle>();
}

}  // namespace

bool CharacterController::Riding() {
    const GameManager* game = GameManager::Instance;
    return game && !game->IsGameOver && game->IsLevelStart && !game->IsLevelSuccess;
}

void CharacterController::FixedUpdate() {
    if (!Riding()) return;
    // A runner placed since a frame last showed it (a level start) rides on from where it was put.
    if (transform()->position() != shownPosition_) steppedPosition_ = transform()->position();
    steppedPosition_ += transform()->forward() * (MovementSpeed * Time::fixedDeltaTime);
    transform()->SetPosition(steppedPosition_);
    shownPosition_ = steppedPosition_;
}

void CharacterController::Update() {
    if (!Riding()) return;
    if (transform()->position() == shownPosition_) {
        shownPosition_ = steppedPosition_ + transform()->forward() * (MovementSpeed * Time::sinceFixedStep);
        transform()->SetPosition(shownPosition_);
    }
    CharacterMovement();
}

void CharacterController::CharacterMovement() {
    // A press that began on the UI belongs to the UI.
    if (Input::pointerOverUI) return;
    const bool held = Input::GetMouseButton(0);
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    const bool heldLastFrame = lastHeldFrame_ == Time::frameCount - 1;
    if (held) lastHeldFrame_ = Time::frameCount;
    // A slow frame may hold a drag's last stretch and its release, or a press and its first
    // stretch, or both: each counts from where the finger went down to where it came up.
    if (released && heldLastFrame) RollTo(Input::releasePosition());
    // Drag is measured only from a press or a held frame this step has seen: the press that
    // starts the run, or one held through a pause, begins here instead of at a stale position.
    if (pressed)
        currentMousePos = Vector3(Input::pressPosition(), 0.0f);
    else if (held && !heldLastFrame)
        currentMousePos = Vector3(Input::mousePosition(), 0.0f);
    if (held)
        RollTo(Input::mousePosition());
    else if (pressed && released)
        RollTo(Input::releasePosition());
}

void CharacterController::RollTo(Vector2 pointer) {
    preMousePos = currentMousePos;
    currentMousePos = Vector3(pointer, 0.0f);
    deltaMousePos = currentMousePos - preMousePos;
    const Vector3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles({euler.x, euler.y, euler.z + deltaMousePos.x * RollPerPixel()});
}

float CharacterController::RollPerPixel() const {
    // The gain uses the fixed physics step, so a drag turns as far at any frame rate.
    return ReferenceUnitsPerPixel() * Time::fixedDeltaTime * RotateSensivity;
}

float CharacterController::ReferenceUnitsPerPixel() const {
    if (!scaler_) scaler_.Reset(Scene::Current()->FindObjectOfType<CanvasScaler>());
    const auto width = static_cast<float>(Screen::width);
    if (scaler_) return scaler_->WidthUnitsPerPixel(width);
    return width > 0.0f ? CanvasScaler::DefaultReferenceWidth / width : 1.0f;
}

bool CharacterController::HearsTrigger(const Collider& other) const {
    const GameObject* object = other.gameObject();
    return object->CompareTag("Key") || object->CompareTag("Finish") || IsObstacle(other);
}

void CharacterController::OnTriggerEnter(Collider* other) {
    GameManager* game = GameManager::Instance;
    GameObject* object = other->gameObject();
    if (!game || !object->IsAlive()) return;
    if (IsObstacle(*other)) {
        const CircleManager* ring = CircleManager::Instance;
        if (ring && ring->ComboActive) return;
        StartSequence(this, game->GameOver(FailCause::Obstacle));
    }
    if (object->CompareTag("Key")) {
        ++game->FakeKeyCount;
        UIGamePlay::RefreshShown();
        if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Key);
        Destroy(object);
    }
    if (object->CompareTag("Finish")) game->OnLevelSuccess();
}
