// Ringroll: the game's entry point.

#include "gameplay/AutopilotFlags.h"
#include "gameplay/ResultReporter.h"
#include "platform/app/App.h"
#include "platform/core/Scene.h"
#include "platform/data/PrefsStore.h"
#include "platform/replay/ReplayFile.h"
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
    AutopilotFlags game;
    app.flags.addFlags = [&game](CLI::App& cli) { game.AddTo(cli); };
    app.flags.playFlags = AutopilotFlags::PlayFlags();
    app.flags.record = [&game](ReplayHeader& header) { header.level = game.level; };
    app.flags.replay = [&game](const ReplayHeader& header) { game.level = header.level; };
    app.beforeSceneLoad = [&game] { game.StoreStartLevel(); };
    app.onSceneLoaded = [&app, &game](Scene& scene) {
        // Ahead of the autopilot, so that a level's line comes before the autopilot's own note.
        scene.CreateGameObject("ResultReporter")->AddComponent<ResultReporter>();
        scene.CreateGameObject("MenuTapReadyLog")->AddComponent<MenuTapReadyLog>();
        game.AddAutopilot(scene, app.options().seed);
    };
    app.buildCover = UILoading::BuildCover;
    return app.Run(argc, argv);
}
