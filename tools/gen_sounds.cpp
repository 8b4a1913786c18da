// Build-time tool: synthesises the game's clips: the effects as 16-bit PCM mono WAV files, the music
// as Ogg Vorbis.
//   gen_sounds <Resources folder>
// writes <Resources folder>/Sound/*.wav, Sound/UI/*.wav and Sound/Music.ogg (see GameSounds). The
// build runs it into <build>/Resources, next to the game's executable, where AudioClipLibrary looks
// first.

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "services/GameSounds.h"
#include "sound/OggVorbisEncoder.h"

namespace {

/// Renders and writes one clip; the error, empty when it was written.
std::string Make(const std::filesystem::path& root, const SoundRecipe& recipe) {
    const SoundSynth::Buffer samples = recipe.render();
    std::string error;
    const std::string bytes =
        recipe.compressed ? OggVorbisEncoder::Encode(samples, error) : SoundSynth::EncodeWav(samples);
    if (bytes.empty()) return recipe.name + ": " + error;
    SoundSynth::WriteFile(root / GameSounds::FileFor(recipe), bytes, error);
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <Resources folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The folder holds only what this run makes: a clip stored in another format before leaves no
    // stale file behind for the game to find first.
    std::error_code ec;
    std::filesystem::remove_all(root / "Sound", ec);
    // The clips are independent; the long music loop renders alongside the effects.
    std::vector<std::future<std::string>> jobs;
    for (const SoundRecipe& recipe : GameSounds::All())
        jobs.push_back(std::async(std::launch::async, Make, root, std::cref(recipe)));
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
