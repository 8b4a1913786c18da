#pragma once
// The recipes of the game's clips. The build-time tool gen_sounds renders each of them into
// <build>/Resources/<name>.wav, where AudioClipLibrary finds them by name at run time; no audio
// file is kept in the repository.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundSynth.h"

struct SoundRecipe {
    /// The clip's name as the game loads it ("Sound/UI/Click"); also its file under Resources/.
    std::string name;
    SoundSynth::Buffer (*render)();
    /// Rendered as a seamless loop (music).
    bool loops = false;
};

class GameSounds {
public:
    /// Every clip the game ships, effects first, then the music.
    static const std::vector<SoundRecipe>& All();
    /// "Sound/UI/Click" -> "Sound/UI/Click.wav", relative to a Resources folder.
    static std::filesystem::path FileFor(const std::string& name);
};
