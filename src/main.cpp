// Ringroll: the game's entry point.

#include "gameplay/Autopilot.h"
#include "platform/app/App.h"
#include "platform/core/Scene.h"

int main(int argc, char** argv) {
    App app;
    app.onSceneLoaded = [](Scene& scene) {
        if (App::options().autoplay) scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>();
    };
    return app.Run(argc, argv);
}
