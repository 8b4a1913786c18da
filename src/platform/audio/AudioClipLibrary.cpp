/*
 * Resolves clip names to loaded clips and remembers both outcomes. Find strips the optional
 * prefix, looks among the loaded clips and the known misses, and only then lets Load search the
 * folders and read the file. The library owns the clips, so the pointers it gives out stay valid
 * until Clear.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/GameFolders.h"

namespace {

constexpr std::string_view kResourcesPrefix = "Resources/";

struct Library {
    // Unset means the default folders; an empty list means that no folder is searched.
    std::optional<std::vector<std::filesystem::path>> roots;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> missing;
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
Library& State() {
    static Library library;
    return library;
}

// Both spellings of a name reduce to one key, so "Resources/Sound/Coin" and "Sound/Coin" share a
// clip.
std::string_view ClipName(std::string_view name) {
    if (name.starts_with(kResourcesPrefix)) name.remove_prefix(kResourcesPrefix.size());
    return name;
}

std::optional<std::filesystem::path> Locate(std::string_view name) {
    Library& library = State();
    const auto& roots = library.roots ? *library.roots : AudioClipLibrary::DefaultRoots();
    for (const auto& root : roots) {
        // Folder order outranks the ending: an .ogg in the first folder wins over a .wav in the
        // second.
        for (const char* extension : AudioClip::kExtensions) {
            std::filesystem::path file = root / (std::string(name) + extension);
            // With an error code, a path that cannot be examined counts as absent instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    }
    return std::nullopt;
}

// The endings a clip may have, as an error names them: ".wav or .ogg".
std::string Endings() {
    std::string text;
    for (const char* extension : AudioClip::kExtensions) {
        if (!text.empty()) text += " or ";
        text += extension;
    }
    return text;
}

AudioClip* Load(std::string_view name) {
    Library& library = State();
    std::string error;
    std::unique_ptr<AudioClip> clip;
    if (const auto file = Locate(name)) {
        clip = AudioClip::FromFile(std::string(name), *file, error);
    } else {
        error = "no file " + std::string(name) + Endings() + " in the Resources folders";
    }
    if (!clip) {
        // The insertion succeeds only for a name not yet in the set, which keeps the log to one
        // line per name.
        if (library.missing.emplace(name).second) spdlog::error("audio clip \"{}\": {}", name, error);
        return nullptr;
    }
    // Taken before the move; the clip itself stays where it is when its owner goes into the map.
    AudioClip* found = clip.get();
    library.clips.emplace(std::string(name), std::move(clip));
    return found;
}

// Initializing this constant installs the loader as the program starts, with no call from main.
const bool loaderInstalled [[maybe_unused]] = (AudioClipLibrary::InstallLoader(), true);

}  // namespace

std::vector<std::filesystem::path> AudioClipLibrary::DefaultRoots() {
    return {GameFolders::Resources()};
}

// Names already found or missed keep their answers; the new folders count only for names not yet
// looked up, or after Clear.
void AudioClipLibrary::SetRoots(std::vector<std::filesystem::path> roots) {
    State().roots = std::move(roots);
}

AudioClip* AudioClipLibrary::Find(const std::string& name) {
    const std::string_view clipName = ClipName(name);
    Library& library = State();
    if (auto it = library.clips.find(clipName); it != library.clips.end()) return it->second.get();
    if (library.missing.contains(clipName)) return nullptr;
    return Load(clipName);
}

void AudioClipLibrary::InstallLoader() {
    AssetDatabase::SetLoader<AudioClip>(&AudioClipLibrary::Find);
}

void AudioClipLibrary::Clear() {
    Library& library = State();
    // A clip may be registered under either spelling, so both are removed, while the map still
    // holds the names.
    for (const auto& [name, clip] : library.clips) {
        AssetDatabase::Remove(typeid(AudioClip), name);
        AssetDatabase::Remove(typeid(AudioClip), std::string(kResourcesPrefix) + name);
    }
    library.clips.clear();
    library.missing.clear();
}
