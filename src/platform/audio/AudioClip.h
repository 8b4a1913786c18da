#pragma once
// A sound clip as the game names it ("Sound/UI/Click"): its file and the facts the game reads
// (length). The samples themselves are loaded by the playing backend when it first plays the clip.
// Short effects are WAV files, read in a moment; long clips (the music) are Ogg Vorbis, a tenth of
// the size, which the backend streams while it plays.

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

    /// The file endings a clip may have, in the order a folder is searched.
    static constexpr const char* kExtensions[] = {".wav", ".ogg"};

    /// Reads the format and length of a WAV file or (ending in ".ogg") an Ogg Vorbis file; null, with
    /// `error` naming the file, when it is not a readable file of that kind.
    static std::unique_ptr<AudioClip> FromFile(std::string name, const std::filesystem::path& file,
                                               std::string& error);
};
