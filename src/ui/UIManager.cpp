/*
 * Swaps screens and popups through two parallel sequences that share the same steps. Each stages
 * an inactive clone, plays the outros of what is shown, unloads unused assets, installs the clone
 * and then clears its busy flag. Staging comes first so that a failed load leaves the shown screen
 * untouched. The two paths keep their state apart in staged_ and stageFailed_, one slot each.
 * Awake checks the screen table before requests depend on it, and the remaining helpers adjust the
 * canvas scaler and image colours.
 */
#include "ui/UIManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIAnimation.h"
#include "progress/AppValueController.h"
#include "services/LongLivedInstance.h"
#include "services/SoundManager.h"

DESIGNER_STRUCT(UIPrefabs, Field("name", &UIPrefabs::name), Field("UIPrefabNames", &UIPrefabs::UIPrefabNames),
                Field("prefab", &UIPrefabs::prefab), Field("UIResourcesName", &UIPrefabs::UIResourcesName));
DESIGNER_STRUCT(UIManager::UIColorList, Field("Name", &UIManager::UIColorList::Name),
                Field("SetColorPalette", &UIManager::UIColorList::SetColorPalette),
                Field("color", &UIManager::UIColorList::color));
DESIGNER_STRUCT(UIManager::GUIController, Field("uIColorLists", &UIManager::GUIController::uIColorLists));

REGISTER_COMPONENT(UIManager, Field("UIPrefab", &UIManager::UIPrefab),
                   Field("UIPrefabCreateTransform", &UIManager::UIPrefabCreateTransform),
                   Field("UIPopupPrefabCreateTransform", &UIManager::UIPopupPrefabCreateTransform),
                   Field("UITempTransform", &UIManager::UITempTransform),
                   Field("canvasScaler", &UIManager::canvasScaler),
                   Field("gUIController", &UIManager::gUIController),
                   Field("UIResourcesFolderName", &UIManager::UIResourcesFolderName));

namespace {

// Slots of staged_ and stageFailed_, which hold exactly two entries.
constexpr int kScreen = 0;
constexpr int kPopup = 1;
/// Screens at most this much taller than wide are tablets.
constexpr float kTabletProportion = 1.6f;
constexpr float kTallProportion = 2.0f;

}  // namespace

void UIManager::Awake() {
    ClaimInstance(this);
    // The claim can leave another object as Instance, so the table is checked only by the one that
    // holds it.
    if (Instance == this) CheckScreenTemplates();
}

void UIManager::CheckScreenTemplates() const {
    // A screen the flow asks for that cannot be shown would leave the one before it up for good.
    for (const auto& [id, name] : EnumNames<UIPrefabNames>::Get()) {
        // None stands for no screen, so the table needs no row for it.
        if (id == UIPrefabNames::None) continue;
        const auto row = std::ranges::find(UIPrefab, id, &UIPrefabs::UIPrefabNames);
        if (row == UIPrefab.end()) {
            DesignerCheck::Fail(*this, "/UIPrefab", "lists no screen " + std::string(name));
            // The row is end() here and must not reach the code below, which dereferences it.
            continue;
        }
        const std::string resource = UIResourcesFolderName + "/" + row->UIResourcesName;
        // The reported position counts from 0, so the third row is named
        // /UIPrefab/2/UIResourcesName.
        DesignerCheck::Require(Resources::Exists(resource), *this,
                               "/UIPrefab/" + std::to_string(row - UIPrefab.begin()) + "/UIResourcesName",
                               "no screen template " + Resources::ShownFile(resource));
    }
}

void UIManager::OnDestroy() {
    ReleaseInstance(this);
}

void UIManager::UICreatePrefabs(int _indexPrefab) {
    if (!UIAnimationActive) StartSequence(this, UICreatePrefabsAnimation(_indexPrefab));
    UIAnimationActive = true;
}

void UIManager::UIPopupCreatePrefabs(int _indexPrefab) {
    if (!UIPopupAnimationActive) StartSequence(this, UIPopupCreatePrefabsAnimation(_indexPrefab));
    UIPopupAnimationActive = true;
}

Sequence UIManager::UICreatePrefabsAnimation(int id) {
    co_await StageScreen(id, false);
    if (!stageFailed_[kScreen]) {
        // The old screens stay in place after their outro; Install removes them in the same step
        // that shows the new one. The popup path instead clears its parent first and waits a
        // frame.
        co_await UIDestroyPrefabTransformAnimation();
        Resources::UnloadUnusedAssets();
        Install(UIPrefabCreateTransform.Get(), false);
    }
    // Cleared on both the success and the failure branch, and only after Install, so a new request
    // cannot touch the staged clone while it is still needed.
    UIAnimationActive = false;
    co_await NextFrame();
}

Sequence UIManager::UIPopupCreatePrefabsAnimation(int id) {
    co_await StageScreen(id, true);
    if (!stageFailed_[kPopup]) {
        co_await UIPopupDestroyPrefabTransformAnimation();
        Resources::UnloadUnusedAssets();
        Install(UIPopupPrefabCreateTransform.Get(), true);
    }
    UIPopupAnimationActive = false;
    co_await NextFrame();
}

// Reports its outcome through staged_ and stageFailed_, which the caller reads after awaiting it.
// Both are reset first, so the result of an earlier request cannot be taken for this one.
Sequence UIManager::StageScreen(int id, bool popup) {
    const int path = popup ? kPopup : kScreen;
    staged_[path] = nullptr;
    stageFailed_[path] = false;
    for (const UIPrefabs& row : UIPrefab) {
        if (static_cast<int>(row.UIPrefabNames) != id) continue;
        const std::string resource = UIResourcesFolderName + "/" + row.UIResourcesName;
        const ResourceRequest request = Resources::LoadAsync(resource);
        // Checks the load once a frame so the game keeps running meanwhile. The path's busy flag
        // keeps a second request out of the slot during these frames.
        while (!request.isDone())
            co_await NextFrame();
        if (!request.asset()) {
            // The shown screen stays and the path is free again, so the interface never locks.
            if (GameObject* clone = staged_[path].Get()) Destroy(clone);
            staged_[path] = nullptr;
            stageFailed_[path] = true;
            ReportUnusable(resource, request.error());
            co_return;
        }
        // Several rows may share an identifier; each new clone replaces the one before, so with
        // two rows the second row's clone is left.
        if (GameObject* previous = staged_[path].Get()) Destroy(previous);
        GameObject* clone = Instantiate(*request.asset(), UITempTransform.Get());
        // The staging parent is active, so the clone has to be switched off itself to stay hidden
        // until Install.
        clone->SetActive(false);
        staged_[path] = clone;
    }
}

void UIManager::Install(Transform* parent, bool popup) {
    GameObject* screen = staged_[popup ? kPopup : kScreen].Get();
    staged_[popup ? kPopup : kScreen] = nullptr;
    if (!screen || !parent) return;
    // The old children go before the new screen is attached; in the other order it would be
    // destroyed along with them.
    DestroyChildren(parent);
    screen->transform()->SetParent(parent, true);
    screen->SetActive(true);
}

Sequence UIManager::UIDestroyPrefabTransformAnimation() {
    PlayClick();
    co_await WaitSeconds(PlayOutros(UIPrefabCreateTransform.Get()));
}

Sequence UIManager::UIPopupDestroyPrefabTransformAnimation() {
    PlayClick();
    co_await WaitSeconds(PlayOutros(UIPopupPrefabCreateTransform.Get()));
    DestroyChildren(UIPopupPrefabCreateTransform.Get());
    co_await NextFrame();
}

// Starts the outros of all living children together and returns the longest time, which the caller
// waits. Outros of 0.3 s and 0.5 s give 0.5; a null parent or children without a UIAnimation give
// 0.
float UIManager::PlayOutros(Transform* parent) const {
    float longest = 0.0f;
    if (!parent) return longest;
    for (Transform* child : parent->children()) {
        UIAnimation* animation = child->gameObject()->GetComponent<UIAnimation>();
        if (!animation || !child->gameObject()->IsAlive()) continue;
        longest = std::max(longest, animation->PlayOutro());
    }
    return longest;
}

void UIManager::DestroyChildren(Transform* parent) const {
    if (!parent) return;
    for (Transform* child : parent->children())
        Destroy(child->gameObject());
}

void UIManager::UIDestroyPrefabTransform() {
    PlayClick();
    DestroyChildren(UIPrefabCreateTransform.Get());
}

// The settings popup closes through here. It holds the time scale at 0 while open, and this
// removal needs no scaled wait, which would stand still.
void UIManager::UIPopupDestroyPrefabTransform() {
    PlayClick();
    DestroyChildren(UIPopupPrefabCreateTransform.Get());
}

GameObject* UIManager::PopupConfirmCreate() {
    PlayClick();
    return nullptr;
}

void UIManager::PlayClick() const {
    if (SoundManager::Instance) SoundManager::Instance->CreateSoundPrefab(SoundID::Click);
}

void UIManager::ReportUnusable(const std::string& path, const std::string& error) {
    // insert returns false in second for a path already in the set, which keeps repeated requests
    // from filling the log.
    if (!reported_.insert(path).second) return;
    spdlog::error("UIManager: screen template {} cannot be used ({}); the shown screen stays", path,
                  error.empty() ? "not a template" : error);
}

Sequence UIManager::CreateAllUI() {
    Transform* parent = UIPrefabCreateTransform.Get();
    for (const UIPrefabs& row : UIPrefab) {
        // A row without a prefab still gets a placeholder object, named after its resource.
        GameObject* screen = row.prefab ? Instantiate(*row.prefab, parent)
                                        : Scene::Current()->CreateGameObject(row.UIResourcesName, parent);
        screen->SetActive(false);
    }
    co_await NextFrame();
}

float UIManager::ScreenProportion() const {
    const AppValueController* profile = AppValueController::Instance;
    // A missing profile or a width of 0 gives 0 and avoids the division. CheckTabletMode counts
    // that as at most 1.6, while SetCanvasScaler ignores it.
    if (!profile || profile->ScreenWidth <= 0) return 0.0f;
    return static_cast<float>(profile->ScreenHeight) / static_cast<float>(profile->ScreenWidth);
}

void UIManager::CheckTabletMode() {
    CanvasScaler* scaler = canvasScaler.Get();
    if (!scaler) return;
    // 1 fits the height and 0 the width: 1536 by 2048 is 1.33 and gives 1, 1080 by 1920 is 1.78
    // and gives 0.
    scaler->matchWidthOrHeight = ScreenProportion() <= kTabletProportion ? 1.0f : 0.0f;
}

void UIManager::SetCanvasScaler(float scale) {
    CanvasScaler* scaler = canvasScaler.Get();
    if (scaler && ScreenProportion() >= kTallProportion) scaler->matchWidthOrHeight = scale;
}

void UIManager::SetColorPalette(ColorPalette colorPalette, const std::vector<Image*>& ImageList) {
    for (const UIColorList& entry : gUIController.uIColorLists) {
        // The loop does not stop at a match, so a later entry for the same palette overrides an
        // earlier one. Without a match the images keep their colours. The pointers in ImageList
        // must not be null.
        if (entry.SetColorPalette != colorPalette) continue;
        for (Image* image : ImageList)
            image->color = entry.color;
    }
}
