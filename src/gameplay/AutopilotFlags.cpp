/*
 * Turns the game's command-line options into a stored start level and a configured autopilot.
 * AddTo ties each option to a field of the struct, parsing fills those fields, and the later steps
 * read them, so the struct must stay alive and in place from AddTo until parsing is over. Options
 * left out keep the field defaults, which leave the saved level alone and add no autopilot.
 */
#include "gameplay/AutopilotFlags.h"

#include <CLI/CLI.hpp>

#include "gameplay/Autopilot.h"
#include "gameplay/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/data/PrefsStore.h"

void AutopilotFlags::AddTo(CLI::App& cli) {
    // The value is optional: a bare --autoplay yields "play", while leaving the flag out keeps the
    // string empty, which AddAutopilot takes as no autopilot.
    cli.add_option(
           "--autoplay", autoplay,
           "Let the autopilot play (\"idle\": tap to start and never steer; \"mix\": before each level "
           "choose from --seed to steer or idle, to claim or decline, and to shop after it; \"human\": steer "
           "with a person's reaction time, aim and finger speed, drawn from --seed); prints one line per "
           "level")
        ->expected(0, 1)
        ->default_str("play")
        ->check(CLI::IsMember({"play", "idle", "mix", "human"}));
    cli.add_option("--levels", levels,
                   "Levels the autopilot plays in a row through the result screens and the main menu "
                   "(default 1); a failed level is played again unless --claim skips it")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--claim", claim,
                 "On the result screens the autopilot watches the video (CLAIM X2, or skipping a failed "
                 "level) instead of declining; see --ads");
    cli.add_flag("--shop", shop,
                 "After each level the autopilot opens the store, unlocks a skin whenever it can pay for one "
                 "(with --claim watching the store's video once a visit when it cannot) and wears it; prints "
                 "a line per "
                 "unlock and per chest visit");
    cli.add_option("--level", level, "Start at this level (stored as the current level)")
        ->check(CLI::Range(1, 100000));
}

std::vector<std::string> AutopilotFlags::PlayFlags() {
    return {"--autoplay", "--levels", "--claim", "--level"};
}

void AutopilotFlags::StoreStartLevel() const {
    // An empty optional leaves the saved level as it is; --level 12 overwrites it with 12.
    if (level) PrefsStore::SetInt(LevelController::LevelKey, *level);
}

void AutopilotFlags::AddAutopilot(Scene& scene, std::optional<uint32_t> seed) const {
    if (autoplay.empty()) return;
    auto* pilot = scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>();
    // "play" matches none of the compared mode names, so the pilot simply steers.
    pilot->idle = autoplay == "idle";
    pilot->mix = autoplay == "mix";
    pilot->claim = claim;
    pilot->shop = shop;
    // Without a seed the component keeps its own default.
    pilot->mixSeed = seed.value_or(pilot->mixSeed);
    pilot->human = autoplay == "human";
    pilot->humanSeed = seed.value_or(pilot->humanSeed);
    pilot->levels = levels;
}
