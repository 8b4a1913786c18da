/*
 * Runs the loading overlay. BuildCover assembles a copy in a scene of its own, while the component
 * shows its container, writes the caption and eases the bar frame by frame. The loader sets
 * TargetSliderValue and Update moves the bar toward it; WaitLoading ends the display by way of
 * ResetLoading.
 */
#include "ui/UILoading.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/LanguageManager.h"
#include "services/LongLivedInstance.h"

REGISTER_COMPONENT(UILoading, Field("LoadingText", &UILoading::LoadingText),
                   Field("LoadingSlider", &UILoading::LoadingSlider),
                   Field("sliderSmoothSpeed", &UILoading::sliderSmoothSpeed),
                   Field("UILoadingContainer", &UILoading::UILoadingContainer),
                   Field("TargetSliderValue", &UILoading::TargetSliderValue),
                   Field("waitLoadingScreenForAnim", &UILoading::waitLoadingScreenForAnim));

void UILoading::BuildCover(Scene& cover) {
    // A language manager of the cover's own gives the caption in the language the start will pick,
    // as the start's gives it to the overlay's start steps; the language is not stored ahead of it.
    GameObject* manager = cover.Instantiate(TemplateLoader::Load("LanguageManager")->root());
    if (auto* language = manager->GetComponent<LanguageManager>())
        language->FillTexts(language->StartChoice());
    GameObject* overlay = cover.Instantiate(TemplateLoader::Load(TemplateName)->root());
    // Start is called directly, so the container is shown and the caption written before
    // BuildCover returns. It has to follow FillTexts, because SetLanguage copies LoadingText from
    // the language manager.
    if (auto* loading = overlay->GetComponent<UILoading>()) loading->Start();
}

void UILoading::Awake() {
    ClaimInstance(this);
}

void UILoading::OnDestroy() {
    ReleaseInstance(this);
}

void UILoading::Start() {
    LoadingActive();
    SetLanguage();
}

void UILoading::Update() {
    Slider* slider = LoadingSlider.Get();
    if (!slider) return;
    // The clamp keeps a long frame from overshooting: at speed 1.5 a frame of 1 s would give 1.5,
    // and is cut to 1, which lands on the target. A frame of 0.02 s covers 0.03 of the remaining
    // distance.
    const float t = Mathf::Clamp01(sliderSmoothSpeed * Time::deltaTime);
    const float value = slider->value;
    slider->value = value + (TargetSliderValue - value) * t;
}

void UILoading::LoadingActive() {
    if (GameObject* container = UILoadingContainer.Get()) container->SetActive(true);
}

void UILoading::SetLanguage() {
    Text* caption = LoadingText.Get();
    if (caption && LanguageManager::Instance) caption->text = LanguageManager::Instance->LoadingText;
}

void UILoading::UIUpdate() {
    SetLanguage();
}

void UILoading::ResetLoading() {
    if (GameObject* container = UILoadingContainer.Get()) container->SetActive(false);
    if (Slider* slider = LoadingSlider.Get()) slider->value = 0.0f;
    // If the target kept its value, Update would pull the emptied bar back toward it.
    TargetSliderValue = 0.0f;
}

Sequence UILoading::WaitLoading() {
    co_await WaitSeconds(waitLoadingScreenForAnim);
    ResetLoading();
}
