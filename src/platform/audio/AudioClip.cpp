#include "platform/audio/AudioClip.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &samples, &bytes)) {
        error = file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_FreeWAV(samples);
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (wav.freq <= 0 || frameBytes <= 0) {
        error = file.string() + ": no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    clip->frequency = wav.freq;
    clip->channels = wav.channels;
    clip->length =
        static_cast<float>(static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / wav.freq);
    return clip;
}
