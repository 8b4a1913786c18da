#pragma once
// Small additive synthesiser that the build-time sound generator uses to make the game's clips:
// pitched notes built from harmonics with an envelope, glide and vibrato, filtered noise bursts, and
// a 16-bit PCM mono WAV encoder. Notes can be rendered "wrapped" into a buffer, so that a tail running
// past the end continues at the start: a music loop rendered that way joins seamlessly, because the
// sound just before the loop point is exactly the sound that the start of the buffer also holds.
// Everything is deterministic (noise comes from a seeded generator), so every build makes the same files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace SoundSynth {

inline constexpr int kSampleRate = 44100;

/// Mono samples at kSampleRate, nominally in -1..1.
using Buffer = std::vector<float>;

/// Attack, decay and release in seconds. Decay is the time constant of the fall from the peak
/// toward `sustain`; the release falls linearly to exactly 0, so a note never ends in a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    /// Level held after the decay, 0..1.
    float sustain = 0.0f;
    float release = 0.05f;
};

/// A pitched note: a sum of harmonics of one (gliding, vibrating) fundamental.
struct Note {
    /// Fundamental at the start, Hz.
    float hz = 440.0f;
    /// Fundamental at the end of the hold, Hz; 0 keeps `hz` (no glide).
    float endHz = 0.0f;
    /// Seconds the note is held before its release starts.
    float hold = 0.2f;
    /// Peak amplitude.
    float gain = 0.5f;
    Envelope envelope;
    /// Amplitude of harmonic k+1 relative to the fundamental (1 = pure sine).
    std::vector<float> partials = {1.0f};
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    /// A second voice this many cents sharp (and the first as many flat) thickens pads; 0 = one voice.
    float detuneCents = 0.0f;
};

/// A burst of noise through a one-pole filter.
struct Noise {
    float hold = 0.05f;
    float gain = 0.3f;
    Envelope envelope;
    /// One-pole low-pass coefficient, 0..1: 1 leaves white noise, small values darken it.
    float lowpass = 1.0f;
    /// Keeps what the low-pass removes instead (hiss for hats and clicks).
    bool highpass = false;
    uint32_t seed = 1;
};

/// The frequency of a MIDI note number in Hz (69 = A4 = 440 Hz).
float NoteHz(float midiNote);
/// Envelope level at `t` seconds into a note held for `hold` seconds; 0 once the release is over.
float EnvelopeAt(const Envelope& envelope, float t, float hold);
/// Seconds from a note's start until its release is over.
float Duration(const Envelope& envelope, float hold);

/// `seconds` of silence (a loop's length, rounded to whole samples).
Buffer Silence(double seconds);
/// Adds `note` into `out` from `startSeconds`. Without `wrap` the buffer grows to hold the whole
/// note; with it, the part past the end continues at the start of the buffer.
void AddNote(Buffer& out, double startSeconds, const Note& note, bool wrap = false);
void AddNoise(Buffer& out, double startSeconds, const Noise& noise, bool wrap = false);

/// The largest absolute sample.
float Peak(const Buffer& samples);
/// Root mean square of samples [begin, end).
float Rms(const Buffer& samples, std::size_t begin, std::size_t end);
/// Scales the buffer so that its loudest sample is `peak` (a silent buffer stays silent).
void Normalize(Buffer& samples, float peak);

/// The samples as a RIFF WAV file: 16-bit PCM, mono, kSampleRate.
std::string EncodeWav(const Buffer& samples);
/// Writes `bytes` (an encoded clip) to `file`, making its folder; false with `error` set when it could not.
bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& error);

}  // namespace SoundSynth
