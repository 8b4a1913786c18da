/*
 * Builds a clip's description from its file without keeping any samples. FromFile picks a reader
 * by the file's ending, and either reader fills the same Format or gives a short problem text.
 * FromFile puts the file's path before that text and works out the length in seconds.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>
// The header's static callback tables are for programs that open files by callbacks; ov_fopen needs none.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace {

struct Format {
    int frequency = 0;
    int channels = 0;
    double frames = 0.0;
};

bool ReadWav(const std::filesystem::path& file, Format& format, std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &samples, &bytes)) {
        error = SDL_GetError();
        return false;
    }
    // Only the byte count is needed, and freeing here covers both returns below.
    SDL_FreeWAV(samples);
    // Bytes in one sample for all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 bytes
    // are 44100 frames.
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (frameBytes <= 0) {
        error = "no samples";
        return false;
    }
    format = {wav.freq, wav.channels, static_cast<double>(bytes / static_cast<Uint32>(frameBytes))};
    return true;
}

// Only the headers and the last page are read: the stream's length is the last page's sample position.
bool ReadOggVorbis(const std::filesystem::path& file, Format& format, std::string& error) {
    OggVorbis_File stream;
    if (ov_fopen(file.string().c_str(), &stream) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    // The info belongs to the stream, so its values are copied into the format before ov_clear
    // releases it.
    const vorbis_info* info = ov_info(&stream, -1);
    const ogg_int64_t frames = ov_pcm_total(&stream, -1);
    format = {static_cast<int>(info->rate), info->channels, static_cast<double>(frames)};
    ov_clear(&stream);
    // A negative total is the library's error code; testing it after ov_clear means the file is
    // closed on this path too.
    if (frames < 0) {
        error = "no length";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromFile(std::string name, const std::filesystem::path& file,
                                               std::string& error) {
    Format format;
    std::string problem;
    const bool read =
        file.extension() == ".ogg" ? ReadOggVorbis(file, format, problem) : ReadWav(file, format, problem);
    // A rate of zero would make the length below a division by zero.
    if (read && format.frequency <= 0) problem = "no sample rate";
    if (!problem.empty()) {
        error = file.string() + ": " + problem;
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    clip->frequency = format.frequency;
    clip->channels = format.channels;
    // For example, 66150 frames at 44100 per second last 1.5 seconds.
    clip->length = static_cast<float>(format.frames / format.frequency);
    return clip;
}
