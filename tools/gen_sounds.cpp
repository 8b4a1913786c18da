// Build-time tool: synthesises the game's clips as 16-bit PCM mono WAV files.
//   gen_sounds <Resources folder>
// writes <Resources folder>/Sound/*.wav and Sound/UI/*.wav (see GameSounds). The build runs it into
// <build>/Resources, next to the game's executable, where AudioClipLibrary looks first.

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "services/GameSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The clips are independent; the long music loop renders alongside the effects.
    std::vector<std::future<std::string>> jobs;
    for (const SoundRecipe& recipe : GameSounds::All()) {
        jobs.push_back(std::async(std::launch::async, [&root, &recipe] {
            std::string error;
            SoundSynth::WriteWav(root / GameSounds::FileFor(recipe.name), recipe.render(), error);
            return error;
        }));
    }
    int failures = 0;
    for (auto& job : jobs) {
        const std::string error = job.get();
        if (!error.empty()) {
            std::fprintf(stderr, "gen_sounds: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
