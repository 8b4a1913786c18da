#pragma once
// The recipes of the game's clips. The build-time tool gen_sounds renders each of them into
// <build>/Resources/<name>.wav (the music: .ogg), where AudioClipLibrary finds them by name at run
// time; no audio file is kept in the repository.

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
    /// Stored as Ogg Vorbis, a tenth of the WAV's size, which the game streams as it plays: for the long
    /// music. Effects stay WAV, read in a moment on their first play.
    bool compressed = false;
};

class GameSounds {
public:
    /// Every clip the game ships, effects first, then the music.
    static const std::vector<SoundRecipe>& All();
    /// "Sound/UI/Click" -> "Sound/UI/Click.wav" ("Sound/Music" -> "Sound/Music.ogg"), relative to a
    /// Resources folder.
    static std::filesystem::path FileFor(const SoundRecipe& recipe);
};
