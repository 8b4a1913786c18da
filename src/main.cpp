// Ringroll: the game's entry point.

#include "gameplay/Autopilot.h"
#include "gameplay/LevelController.h"
#include "gameplay/ResultReporter.h"
#include "platform/app/App.h"
#include "platform/core/Scene.h"
#include "platform/data/PrefsStore.h"
#include "progress/PreferenceKeys.h"
#include "ui/MenuTapReadyLog.h"
#include "ui/UILoading.h"

namespace {

// The saved data keeps every key the game knows in the section of its kind.
Prefs::KnownSections SectionsOfTheGamesKeys() {
    Prefs::KnownSections sections;
    for (const PreferenceKey& key : PreferenceKeys::All) {
        sections.emplace(
            key.name, key.type == PreferenceType::Integer ? Prefs::Section::Ints : Prefs::Section::Strings);
    }
    return sections;
}

}  // namespace

int main(int argc, char** argv) {
    Prefs::SetKnownSections(SectionsOfTheGamesKeys());
    App app;
    app.beforeSceneLoad = [] {
        if (App::options().level) PrefsStore::SetInt(LevelController::LevelKey, *App::options().level);
    };
    app.onSceneLoaded = [](Scene& scene) {
        // Ahead of the autopilot, so that a level's line comes before the autopilot's own note.
        scene.CreateGameObject("ResultReporter")->AddComponent<ResultReporter>();
        scene.CreateGameObject("MenuTapReadyLog")->AddComponent<MenuTapReadyLog>();
        if (App::options().autoplay) {
            auto* pilot = scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>();
            pilot->idle = App::options().autoplayIdle;
            pilot->claim = App::options().claim;
            pilot->shop = App::options().shop;
            pilot->mix = App::options().autoplayMix;
            pilot->mixSeed = App::options().seed.value_or(pilot->mixSeed);
            pilot->levels = App::options().levels;
        }
    };
    app.buildCover = UILoading::BuildCover;
    return app.Run(argc, argv);
}
