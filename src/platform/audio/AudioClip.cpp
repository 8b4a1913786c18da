#include "platform/audio/AudioClip.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &samples, &bytes)) {
        error = file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_FreeWAV(samples);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) {
        error = file.string() + ": no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    clip->length =
        static_cast<float>(static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / spec.freq);
    return clip;
}
