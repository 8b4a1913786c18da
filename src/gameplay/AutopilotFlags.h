#pragma once
// The game's own command-line flags: the autopilot's (--autoplay and how it plays) and the level to
// start at. They are added to the engine's flags through its extension point (main.cpp); a new
// flag of the game goes here: its field, its line in AddTo and, when it changes play, its name in
// PlayFlags (a replay takes what changes play from its file).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
class Autopilot;
class Scene;

struct AutopilotFlags {
    /// --autoplay: empty when the player plays; "play", "idle", "mix" or "human".
    std::string autoplay;
    bool claim = false;
    bool shop = false;
    int levels = 1;
    /// The level to start at, stored as the current level before the scene starts.
    std::optional<int> level;

    /// Adds the flags to the command line, bound to these fields.
    void AddTo(CLI::App& cli);
    /// The flags that change play.
    static std::vector<std::string> PlayFlags();
    /// Stores --level as the current level (the saved data open, before the scene loads).
    void StoreStartLevel() const;
    /// Adds the autopilot to `scene` when --autoplay asked for it; `seed` seeds a mixed play's choices.
    void AddAutopilot(Scene& scene, std::optional<uint32_t> seed) const;
};
