// A template file and a level file, each read by the game's loaders next to the shipped templates.

#include <fstream>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "ScratchFolder.h"
#include "gameplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/DataError.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateLoader.h"
#include "platform/render/Renderer.h"

namespace fuzz {

namespace {

/// Writes `input` as `relative` under the scratch assets, which the loaders then read.
void UseAssetsWith(const std::string& relative, std::string_view input) {
    static const bool loaders [[maybe_unused]] = (Renderer::InstallAssetLoaders(), true);
    const std::filesystem::path& assets = AssetsWithShippedTemplates();
    std::ofstream(assets / relative, std::ios::binary | std::ios::trunc) << input;
    TemplateLoader::Clear();
    TemplateLoader::SetAssetsRoot(assets.string());
}

}  // namespace

void TemplateFile(std::string_view input) {
    UseAssetsWith("templates/Fuzz.json", input);
    Template* loaded = nullptr;
    try {
        loaded = TemplateLoader::Load("Fuzz");
    } catch (const DataError&) {
        // Refused with its one line: what bad designer data must get.
    }
    // What loads is cloned into a scene, as the game clones its templates (Awake, OnEnable).
    if (loaded) {
        Scene scene;
        Instantiate(*loaded);
    }
    TemplateLoader::Clear();
}

void LevelFile(std::string_view input) {
    UseAssetsWith("levels/" + LevelLoader::FileName(1) + ".json", input);
    std::vector<std::string> errors;
    const std::vector<LevelController::LevelDatas> levels = LevelLoader::LoadAll("levels", 1, errors);
    // A level the loader accepts is built, as the level controller builds it when it is played.
    if (errors.empty() && !levels.empty()) {
        Scene scene;
        Instantiate(*levels.front().LevelPrefab)->transform()->SetPosition(levels.front().LevelStartPoint);
    }
    TemplateLoader::Clear();
}

}  // namespace fuzz
