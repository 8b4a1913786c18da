#include "ring/CircleManager.h"

#include "gameplay/CameraFollow.h"
#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/sequence/OnExit.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenEngine.h"
#include "ring/AnimateCutout.h"
#include "ring/CharacterCanvasText.h"
#include "ring/Circle.h"
#include "services/SoundManager.h"

REGISTER_COMPONENT(CircleManager, Field("DefaultRunSpeed", &CircleManager::DefaultRunSpeed),
                   Field("ComboRunSpeed", &CircleManager::ComboRunSpeed),
                   Field("CircleCollectAnimTime", &CircleManager::CircleCollectAnimTime),
                   Field("CirclePartPrefab", &CircleManager::CirclePartPrefab),
                   Field("FakeCirclePartPrefab", &CircleManager::FakeCirclePartPrefab),
                   Field("ComboPrefab", &CircleManager::ComboPrefab),
                   Field("ComboParticlePrefab", &CircleManager::ComboParticlePrefab),
                   Field("ComboCircleParticlePrefab", &CircleManager::ComboCircleParticlePrefab),
                   Field("CircleParent", &CircleManager::CircleParent),
                   Field("RightCircleParent", &CircleManager::RightCircleParent),
                   Field("LeftCircleParent", &CircleManager::LeftCircleParent),
                   Field("MainCircleParent", &CircleManager::MainCircleParent),
                   Field("CharacterParent", &CircleManager::CharacterParent));

void CircleManager::Awake() {
    Instance = this;
}

void CircleManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CircleManager::ResetForLevel() {
    RoadType = 1;
    for (Transform* parent : {LeftCircleParent, RightCircleParent, MainCircleParent, CharacterParent}) {
        if (!parent) continue;
        for (Transform* child : parent->children())
            Destroy(child->gameObject());
    }
    RightObjects.clear();
    LeftObjects.clear();
    LeftBreakObjects.clear();
    RightBreakObjects.clear();
    RightObjectsCount = 0;
    LeftObjectsCount = 0;
    CalculatedAngle = 0.0f;
    if (CircleParent) CircleParent->SetLocalEulerAngles(Vec3::Zero);
    FinalAngle = Vec3::Zero;
    CurrentPivotGameObject = nullptr;
    if (CirclePartPrefab && MainCircleParent) {
        CurrentPivotGameObject = Instantiate(*CirclePartPrefab, MainCircleParent);
        if (auto* cutout = CurrentPivotGameObject->GetComponent<AnimateCutout>()) cutout->Value = 0.0f;
    }
}

void CircleManager::CollectObjects(int amount) {
    if (ComboActive) return;
    GameManager* game = GameManager::Instance;
    if (game) {
        game->SetVibrate();
        ++game->CollectedCirclePartCount;
    }
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Pickup);
    ShowFloatingText("+2", false);

    const float pivotAngle =
        CurrentPivotGameObject ? CurrentPivotGameObject->transform()->localEulerAngles().z : 0.0f;
    for (int i = 0; i < amount; ++i) {
        if (RightObjectsCount <= MaxHalfCount - 1) AddPart(true, pivotAngle);
        if (LeftObjectsCount <= MaxHalfCount - 1) AddPart(false, pivotAngle);
        if (LeftObjectsCount + RightObjectsCount == 2 * MaxHalfCount) {
            StartSequence(this, SetComboObject());
            return;
        }
    }
}

void CircleManager::AddPart(bool right, float pivotAngle) {
    if (!CirclePartPrefab) return;
    int& count = right ? RightObjectsCount : LeftObjectsCount;
    ++count;
    Transform* parent = right ? RightCircleParent : LeftCircleParent;
    GameObject* part = Instantiate(*CirclePartPrefab, parent);
    if (Circle* circle = part->GetComponent<Circle>()) {
        circle->IsRight = right;
        circle->Index = count;
    }
    const float angle = pivotAngle + (right ? PartDegrees : -PartDegrees) * static_cast<float>(count);
    part->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
    (right ? RightObjects : LeftObjects).push_back(part);
    if (AnimateCutout* cutout = part->GetComponent<AnimateCutout>()) {
        cutout->Value = 1.0f;
        DOFloat(
            part, [cutout] { return cutout->Value; }, [cutout](float v) { cutout->Value = v; }, 0.0f,
            CircleCollectAnimTime);
    }
}

void CircleManager::FillCharacterCanvasTextList() {
    GameManager* game = GameManager::Instance;
    if (!game || !game->CharacterCanvasTextPrefab) return;
    for (int i = 0; i < TextPoolSize; ++i) {
        GameObject* text = Instantiate(*game->CharacterCanvasTextPrefab);
        CharacterCanvasTextList.push_back(text);
        text->SetActive(false);
        text->transform()->SetParent(game->CharacterCanvas, true);
    }
}

void CircleManager::ShowFloatingText(const std::string& text, bool isCombo) {
    if (CurrentCanvasTextIndex < static_cast<int>(CharacterCanvasTextList.size())) {
        if (GameObject* entry = CharacterCanvasTextList[CurrentCanvasTextIndex]) {
            if (auto* floating = entry->GetComponent<CharacterCanvasText>()) floating->SetText(text, isCombo);
        }
    }
    CurrentCanvasTextIndex = CurrentCanvasTextIndex + 1 == TextRotation ? 0 : CurrentCanvasTextIndex + 1;
}

float CircleManager::NormalizeAngle(float angle) {
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

Sequence CircleManager::SetComboObject() {
    GameManager* game = GameManager::Instance;
    ShowFloatingText("COMBO!", true);
    if (CameraFollow::Instance) CameraFollow::Instance->SetCameraPos(0);
    ComboActive = true;
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Combo);
    if (game) {
        game->SetVibrate();
        if (game->anim) game->anim->SetBool("Flying", true);
        if (game->WindEffect) game->WindEffect->SetActive(true);
    }
    if (ComboCircleParticlePrefab) ComboCircleParticlePrefab->SetActive(true);
    if (ComboPrefab && MainCircleParent) {
        InstantiatedComboPrefab = Instantiate(*ComboPrefab, MainCircleParent);
        const Vector3 pivot =
            CurrentPivotGameObject ? CurrentPivotGameObject->transform()->eulerAngles() : Vector3(0.0f);
        InstantiatedComboPrefab->transform()->SetEulerAngles(pivot + Vector3(0.0f, 0.0f, 180.0f));
        if (auto* cutout = InstantiatedComboPrefab->GetComponent<AnimateCutout>()) cutout->Value = 0.0f;
    }
    const Ref<CharacterController> runner = GetComponent<CharacterController>();
    if (runner) runner->MovementSpeed = ComboRunSpeed;
    // However the combo ends (its time is up, or the ring is stopped, deactivated or destroyed
    // first), the runner is touchable again at its own speed.
    auto end = OnExit([this, runner] { EndCombo(runner); });

    co_await WaitSeconds(3.0f, "combo");
}

void CircleManager::EndCombo(CharacterController* runner) {
    GameManager* game = GameManager::Instance;
    if (game && !game->IsLevelSuccess && CameraFollow::Instance) CameraFollow::Instance->SetCameraPos(1);
    ComboActive = false;
    if (runner) runner->MovementSpeed = DefaultRunSpeed;
    if (game && game->anim) game->anim->SetBool("Flying", false);
    if (game && game->WindEffect) game->WindEffect->SetActive(false);
    if (ComboCircleParticlePrefab) ComboCircleParticlePrefab->SetActive(false);
}
