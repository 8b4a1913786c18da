#pragma once
// Finds the game's clips by name: "Sound/Coin" is the file Sound/Coin.wav (or .ogg) under the first Resources
// folder that holds it: GameFolders::Resources() (beside the executable, where the build generates the
// clips and where an installed game ships them) unless SetRoots chose others.
// Clips are loaded once and kept for the life of the program. Main thread only.

#include <filesystem>
#include <string>
#include <vector>

class AudioClip;

class AudioClipLibrary {
public:
    /// The folders searched when SetRoots was never called.
    static std::vector<std::filesystem::path> DefaultRoots();
    static void SetRoots(std::vector<std::filesystem::path> roots);

    /// The clip `name` ("Sound/UI/Click"; "Resources/Sound/UI/Click", as Resources::Load asks, is the
    /// same clip). Null when no folder holds it or the file is not a WAV or Ogg Vorbis file (logged once per
    /// name).
    static AudioClip* Find(const std::string& name);
    /// Lets AssetDatabase::Find<AudioClip> (designer fields) and Resources::Load<AudioClip> load clips;
    /// done at start, again after AssetDatabase::Clear.
    static void InstallLoader();
    /// Forgets every loaded clip and its database entries (tests; no clip may still be playing).
    static void Clear();
};
