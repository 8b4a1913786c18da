#pragma once
// Encodes the sound generator's long clips (the music) as Ogg Vorbis with libvorbisenc: a 38 s loop
// is about a tenth of its 16-bit WAV. The game plays the file through SDL_mixer and reads its length
// with libvorbisfile; only this build-time tool links the encoder.
// Every build makes the same bytes: the stream's serial number is fixed and the encoder is
// deterministic for the same samples.

#include <string>

#include "platform/audio/SoundSynth.h"

class OggVorbisEncoder {
public:
    /// Variable-bit-rate quality, -0.1 (smallest) .. 1 (best).
    static constexpr float kQuality = 0.5f;

    /// The mono samples (SoundSynth::kSampleRate) as an Ogg Vorbis file; empty, with `error`, when the
    /// encoder refuses the settings.
    static std::string Encode(const SoundSynth::Buffer& samples, std::string& error);
};
