#pragma once
// The UI root's manager: it shows one screen under the screen parent and at most one popup under
// the popup parent. Screens are not kept: each request loads the screen's template by name, clones
// it inactive under the staging parent, lets the shown screens play their outro, then replaces
// them. Screens and popups change along two independent paths, each with its own busy flag; a
// request while its path is busy is dropped.

#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "ui/UIPrefabNames.h"

class CanvasScaler;
class GameObject;
class Image;
class Template;
class Transform;

/// One row of the screen table.
struct UIPrefabs {
    /// A label for the designer; the game does not read it.
    std::string name;
    ::UIPrefabNames UIPrefabNames = ::UIPrefabNames::None;
    /// Used only by CreateAllUI; may be empty.
    Template* prefab = nullptr;
    /// The template's name inside UIResourcesFolderName.
    std::string UIResourcesName;
};

class UIManager : public Component {
public:
    /// The colours the interface recolours images with.
    enum class ColorPalette {
        DarkBlue = 0,
        Green,
        Grey,
        Pink,
        White,
        LightBlue,
        Black,
        Red,
        GreyBlue,
        Orange,
        Yellow,
        Blue,
        GreyLight,
        GreyLightEkstra
    };

    struct UIColorList {
        std::string Name;
        ColorPalette SetColorPalette = ColorPalette::DarkBlue;
        Color color{1.0f};
    };
    struct GUIController {
        std::vector<UIColorList> uIColorLists;
    };

    static inline UIManager* Instance = nullptr;

    std::vector<UIPrefabs> UIPrefab;
    /// The screen parent: the shown screen is its child.
    Ref<Transform> UIPrefabCreateTransform;
    /// The popup parent: the shown popup is its child.
    Ref<Transform> UIPopupPrefabCreateTransform;
    /// The staging parent, an active object named "UITempTransform": a new screen waits here, inactive.
    Ref<Transform> UITempTransform;
    Ref<CanvasScaler> canvasScaler;
    GUIController gUIController;
    /// A screen change is under way.
    bool UIAnimationActive = false;
    /// A popup change is under way.
    bool UIPopupAnimationActive = false;
    /// Folder of the screen templates among the named resources; default "UIPrefabs".
    std::string UIResourcesFolderName = "UIPrefabs";

    void Awake() override;
    void OnDestroy() override;

    /// Requests a screen change to the identifier `_indexPrefab`.
    void UICreatePrefabs(int _indexPrefab);
    /// Requests a popup change to the identifier `_indexPrefab`.
    void UIPopupCreatePrefabs(int _indexPrefab);
    /// Plays the outro of the shown screens and waits for it; removes nothing.
    Sequence UIDestroyPrefabTransformAnimation();
    /// Plays the outro of the shown popups, waits, then removes them.
    Sequence UIPopupDestroyPrefabTransformAnimation();
    /// Removes the shown screens at once, without outro.
    void UIDestroyPrefabTransform();
    /// Removes the shown popups at once, without outro.
    void UIPopupDestroyPrefabTransform();
    /// Plays the click sound; there is no confirmation popup, so it returns none.
    GameObject* PopupConfirmCreate();
    /// Pre-creates every row's screen, inactive, under the screen parent.
    Sequence CreateAllUI();
    /// Fits the height on tablet proportions (height / width at most 1.6), else the width.
    void CheckTabletMode();
    /// Sets the scaler's match weight to `scale` on very tall screens (height / width at least 2).
    void SetCanvasScaler(float scale);
    /// Recolours `ImageList` with the colour table's last entry for `colorPalette`.
    void SetColorPalette(ColorPalette colorPalette, const std::vector<Image*>& ImageList);

private:
    /// Refuses the start unless every screen of the flow has a row and its template file.
    void CheckScreenTemplates() const;
    Sequence UICreatePrefabsAnimation(int id);
    Sequence UIPopupCreatePrefabsAnimation(int id);
    /// Loads and stages every row of `id`; staged_ ends as the last clone, or empty. False when a
    /// row's template could not be loaded.
    Sequence StageScreen(int id, bool popup);
    /// Moves the staged screen under `parent`, replacing what is there.
    void Install(Transform* parent, bool popup);
    float PlayOutros(Transform* parent) const;
    void DestroyChildren(Transform* parent) const;
    void PlayClick() const;
    /// The template could not be used: logged once per path.
    void ReportUnusable(const std::string& path, const std::string& error);
    float ScreenProportion() const;

    Ref<GameObject> staged_[2];
    bool stageFailed_[2] = {false, false};
    std::set<std::string> reported_;
};

ENUM_NAMES(UIManager::ColorPalette, {UIManager::ColorPalette::DarkBlue, "DarkBlue"},
           {UIManager::ColorPalette::Green, "Green"}, {UIManager::ColorPalette::Grey, "Grey"},
           {UIManager::ColorPalette::Pink, "Pink"}, {UIManager::ColorPalette::White, "White"},
           {UIManager::ColorPalette::LightBlue, "LightBlue"}, {UIManager::ColorPalette::Black, "Black"},
           {UIManager::ColorPalette::Red, "Red"}, {UIManager::ColorPalette::GreyBlue, "GreyBlue"},
           {UIManager::ColorPalette::Orange, "Orange"}, {UIManager::ColorPalette::Yellow, "Yellow"},
           {UIManager::ColorPalette::Blue, "Blue"}, {UIManager::ColorPalette::GreyLight, "GreyLight"},
           {UIManager::ColorPalette::GreyLightEkstra, "GreyLightEkstra"});
