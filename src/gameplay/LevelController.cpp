#include "gameplay/LevelController.h"

#include <algorithm>
#include <limits>

#include "gameplay/GameManager.h"
#include "gameplay/LevelLoader.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

DESIGNER_STRUCT(LevelController::BuildColors,
                Field("BuildFirstColor", &LevelController::BuildColors::BuildFirstColor),
                Field("BuildSecondColor", &LevelController::BuildColors::BuildSecondColor));
DESIGNER_STRUCT(LevelController::ColorPalette,
                Field("ColorPaletteInspectorName", &LevelController::ColorPalette::ColorPaletteInspectorName),
                Field("ColorPaletteName", &LevelController::ColorPalette::ColorPaletteName),
                Field("TintColor", &LevelController::ColorPalette::TintColor),
                Field("buildColors", &LevelController::ColorPalette::buildColors));

REGISTER_COMPONENT(LevelController, Field("LevelFolder", &LevelController::LevelFolder),
                   Field("SkyboxMaterial", &LevelController::SkyboxMaterial),
                   Field("BuildsParent", &LevelController::BuildsParent),
                   Field("colorPalette", &LevelController::colorPalette),
                   Field("CurrentLevelIndexString", &LevelController::CurrentLevelIndexString),
                   Field("LevelParent", &LevelController::LevelParent));

void LevelController::Awake() {
    Instance = this;
    if (SkyboxMaterial) RenderSettings::skybox = SkyboxMaterial;
    CheckLevel();
    if (!LevelFolder.empty()) ReadFirstLevel();
    CheckDesignerData();
}

void LevelController::ReadFirstLevel() {
    // A level beyond the designed ones draws its layout among them all.
    if (CurrentLevelIndex > DesignedLevels) {
        ReadAllLevels();
        return;
    }
    // The level the player is on is read now; the others are read and checked once the first frame
    // has shown, and a fault among them still refuses the start.
    std::vector<std::string> errors;
    levelDatas.assign(DesignedLevels, {});
    if (auto record = LevelLoader::LoadOne(LevelFolder, CurrentLevelIndex, errors))
        levelDatas[CurrentLevelIndex - 1] = std::move(*record);
    for (std::string& error : errors)
        DesignerCheck::Fail(std::move(error));
    DesignerCheck::AfterFirstFrame([] {
        if (Instance && !Instance->AllLevelsRead()) Instance->ReadAllLevels();
    });
}

void LevelController::ReadAllLevels() {
    std::vector<std::string> errors;
    levelDatas = LevelLoader::LoadAll(LevelFolder, DesignedLevels, errors);
    for (std::string& error : errors)
        DesignerCheck::Fail(std::move(error));
}

bool LevelController::AllLevelsRead() const {
    // A faulty or missing level is left out of the records rather than left blank.
    return std::all_of(levelDatas.begin(), levelDatas.end(),
                       [](const LevelDatas& record) { return record.LevelPrefab != nullptr; });
}

void LevelController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelController::Start() {
    if (!DesignerCheck::failures().empty()) return;
    GenerateLevel();
    SetColorPalette();
}

void LevelController::CheckDesignerData() const {
    // Level files are checked as they load; a list set in code is checked here.
    if (LevelFolder.empty()) {
        DesignerCheck::Require(
            levelDatas.size() >= DesignedLevels, *this, "/levelDatas",
            "holds " + std::to_string(levelDatas.size()) + " level records, at least 30 are needed");
        for (size_t i = 0; i < levelDatas.size(); ++i) {
            DesignerCheck::Require(levelDatas[i].LevelPrefab != nullptr, *this,
                                   "/levelDatas/" + std::to_string(i), "has no LevelPrefab");
        }
    }
    DesignerCheck::Require(!colorPalette.empty(), *this, "/colorPalette", "is empty");
    const bool hasBuildings = BuildsParent && BuildsParent->childCount() > 0;
    for (size_t i = 0; i < colorPalette.size() && hasBuildings; ++i) {
        DesignerCheck::Require(!colorPalette[i].buildColors.empty(), *this,
                               "/colorPalette/" + std::to_string(i) + "/buildColors", "is empty");
    }
    DesignerCheck::Require(LevelParent != nullptr, *this, "/LevelParent", "is required");
}

void LevelController::CheckLevel() {
    if (!PrefsStore::HasKey(CurrentLevelIndexString)) {
        CurrentLevelIndex = 1;
        PrefsStore::SetInt(CurrentLevelIndexString, 1);
    } else {
        // A damaged count starts again from the first level rather than from a number that breaks the
        // layout choice.
        CurrentLevelIndex = std::max(PrefsStore::GetInt(CurrentLevelIndexString), 1);
    }
}

void LevelController::LevelInclude() {
    // The level number stops at the largest one it can hold.
    if (CurrentLevelIndex < std::numeric_limits<int>::max()) ++CurrentLevelIndex;
    PrefsStore::SetInt(CurrentLevelIndexString, CurrentLevelIndex);
}

int LevelController::ChooseLevelRecord() {
    if (CurrentLevelIndex <= DesignedLevels) return std::max(CurrentLevelIndex, 1) - 1;
    if (CurrentLevelIndex % 5 == 0) {
        FakeLevelIndex = SpecialIndexes[Random::Range(0, 6)];
        return FakeLevelIndex;
    }
    const GameManager* game = GameManager::Instance;
    // A failed level is replayed with the same layout once one has been drawn. A level skipped on from
    // the designed ones has none yet (a drawn index is never 0, the first level's layout).
    if (game && game->IsLevelStart && !game->IsLevelSuccess && FakeLevelIndex > 0) return FakeLevelIndex;
    int a = Random::Range(1, 30);
    if (a % 5 == 0) a += 1;
    FakeLevelIndex = a;
    return FakeLevelIndex;
}

void LevelController::GenerateLevel() {
    if (LevelParent) {
        for (Transform* child : LevelParent->children())
            Destroy(child->gameObject());
    }
    const int index = ChooseLevelRecord();
    const auto recorded = [&] {
        return index >= 0 && index < static_cast<int>(levelDatas.size()) && levelDatas[index].LevelPrefab;
    };
    // A level played before the first frame's checks ran (a scene driven without the app) reads them.
    if (!recorded() && !LevelFolder.empty() && !AllLevelsRead()) ReadAllLevels();
    if (recorded()) {
        GameObject* layout = Instantiate(*levelDatas[index].LevelPrefab, LevelParent);
        layout->transform()->SetPosition(levelDatas[index].LevelStartPoint);
    }
    if (GameManager::Instance) GameManager::Instance->OnLevelStart();
}

void LevelController::SetColorPalette() {
    if (colorPalette.empty()) return;
    const ColorPalette& palette = colorPalette[Random::Range(0, static_cast<int>(colorPalette.size()))];
    if (SkyboxMaterial) SkyboxMaterial->SetColor("_Tint", palette.TintColor);
    if (!BuildsParent || palette.buildColors.empty()) return;
    for (Transform* child : BuildsParent->children()) {
        const BuildColors& colors =
            palette.buildColors[Random::Range(0, static_cast<int>(palette.buildColors.size()))];
        auto* renderer = child->gameObject()->GetComponent<MeshRenderer>();
        Material* material = renderer ? renderer->material() : nullptr;
        if (!material) continue;
        material->SetColor("_Color", colors.BuildFirstColor);
        material->SetColor("_FogColor", colors.BuildSecondColor);
    }
}
