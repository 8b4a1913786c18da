#pragma once
// A sound clip as the game names it ("Sound/UI/Click"): its file and the facts the game reads
// (length). The samples themselves are loaded by the playing backend when it first plays the clip.

#include <filesystem>
#include <memory>
#include <string>

class AudioClip {
public:
    /// The name it was loaded by, without the "Resources/" prefix ("Sound/Coin").
    std::string name;
    std::filesystem::path file;
    /// Seconds one pass through the clip lasts.
    float length = 0.0f;
    /// Sample frames per second and channels of the file.
    int frequency = 0;
    int channels = 0;

    /// Reads a WAV file's format and length; null, with `error` naming the file, when it is not a
    /// readable WAV file.
    static std::unique_ptr<AudioClip> FromWav(std::string name, const std::filesystem::path& file,
                                              std::string& error);
};
