#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace SoundSynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Where sample `at` of a note lands in a buffer of `size`; false when it falls before an unwrapped one.
bool LandingIndex(std::int64_t at, std::size_t size, bool wrap, std::size_t& index) {
    const auto n = static_cast<std::int64_t>(size);
    if (wrap) {
        index = static_cast<std::size_t>(((at % n) + n) % n);
        return true;
    }
    if (at < 0 || at >= n) return false;
    index = static_cast<std::size_t>(at);
    return true;
}

std::int64_t SampleCount(double seconds) {
    return static_cast<std::int64_t>(std::ceil(seconds * kSampleRate));
}

// Prepares `out` for `length` samples from `start`: an unwrapped buffer grows to hold them all;
// false when there is nowhere to put them (an empty loop).
bool MakeRoom(Buffer& out, std::int64_t start, std::int64_t length, bool wrap) {
    if (wrap) return !out.empty();
    const std::int64_t end = start + length;
    if (end > static_cast<std::int64_t>(out.size())) out.resize(static_cast<std::size_t>(end), 0.0f);
    return true;
}

// Fundamental at `t` seconds: an exponential glide over the hold, then an optional vibrato.
double FrequencyAt(const Note& note, float t) {
    const double endHz = note.endHz > 0.0f ? note.endHz : note.hz;
    const double glide = note.hold > 0.0f ? std::min(1.0, t / static_cast<double>(note.hold)) : 1.0;
    double hz = note.hz * std::pow(endHz / note.hz, glide);
    if (note.vibratoCents != 0.0f) {
        hz *= std::exp2(note.vibratoCents / 1200.0 * std::sin(kTwoPi * note.vibratoHz * t));
    }
    return hz;
}

// Sum of the harmonics of a fundamental whose phase is the unit phasor (c, s), leaving out those at or
// above the Nyquist frequency. sin((k+1)x) follows from sin(kx) and sin((k-1)x) (Chebyshev), so one
// phasor gives every harmonic without further sines.
double Harmonics(const std::vector<float>& partials, std::size_t audible, double c, double s) {
    double sum = 0.0;
    double previous = 0.0;
    double current = s;
    for (std::size_t k = 0; k < audible; ++k) {
        sum += partials[k] * current;
        const double next = 2.0 * c * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

std::size_t AudiblePartials(const std::vector<float>& partials, double hz) {
    std::size_t count = 0;
    while (count < partials.size() && static_cast<double>(count + 1) * hz < kSampleRate / 2.0)
        ++count;
    return count;
}

// xorshift32: the same noise on every platform and standard library.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

void PutLe(std::string& bytes, uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

float NoteHz(float midiNote) {
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

float EnvelopeAt(const Envelope& envelope, float t, float hold) {
    if (t < 0.0f) return 0.0f;
    auto held = [&envelope](float at) {
        if (at < envelope.attack) return at / envelope.attack;
        const float fall = envelope.decay > 0.0f ? std::exp(-(at - envelope.attack) / envelope.decay) : 0.0f;
        return envelope.sustain + (1.0f - envelope.sustain) * fall;
    };
    if (t < hold) return held(t);
    if (envelope.release <= 0.0f || t >= hold + envelope.release) return 0.0f;
    return held(hold) * (1.0f - (t - hold) / envelope.release);
}

float Duration(const Envelope& envelope, float hold) {
    return hold + std::max(0.0f, envelope.release);
}

Buffer Silence(double seconds) {
    return Buffer(static_cast<std::size_t>(std::llround(seconds * kSampleRate)), 0.0f);
}

// Notes are rendered in short blocks: pitch and envelope are worked out once per block (the envelope
// interpolated across it) and a rotating phasor carries the phase from sample to sample, which keeps
// a 40-second loop of chords quick to make.
void AddNote(Buffer& out, double startSeconds, const Note& note, bool wrap) {
    constexpr std::int64_t kBlock = 16;
    const auto start = static_cast<std::int64_t>(std::llround(startSeconds * kSampleRate));
    const std::int64_t length = SampleCount(Duration(note.envelope, note.hold));
    if (!MakeRoom(out, start, length, wrap)) return;
    const int voices = note.detuneCents != 0.0f ? 2 : 1;
    for (int voice = 0; voice < voices; ++voice) {
        const double detune =
            voices == 1 ? 1.0 : std::exp2((voice == 0 ? -1.0 : 1.0) * note.detuneCents / 1200.0);
        double c = 1.0;
        double s = 0.0;
        for (std::int64_t block = 0; block < length; block += kBlock) {
            const float t0 = static_cast<float>(block) / kSampleRate;
            const float t1 = static_cast<float>(block + kBlock) / kSampleRate;
            const double hz = FrequencyAt(note, 0.5f * (t0 + t1)) * detune;
            const double step = kTwoPi * hz / kSampleRate;
            const double stepC = std::cos(step);
            const double stepS = std::sin(step);
            const std::size_t audible = AudiblePartials(note.partials, hz);
            const double e0 = EnvelopeAt(note.envelope, t0, note.hold) * note.gain / voices;
            const double e1 = EnvelopeAt(note.envelope, t1, note.hold) * note.gain / voices;
            for (std::int64_t i = 0; i < kBlock && block + i < length; ++i) {
                std::size_t index = 0;
                if (LandingIndex(start + block + i, out.size(), wrap, index)) {
                    const double level = e0 + (e1 - e0) * static_cast<double>(i) / kBlock;
                    out[index] += static_cast<float>(level * Harmonics(note.partials, audible, c, s));
                }
                const double nextC = c * stepC - s * stepS;
                s = s * stepC + c * stepS;
                c = nextC;
            }
            const double norm = 1.0 / std::sqrt(c * c + s * s);
            c *= norm;
            s *= norm;
        }
    }
}

void AddNoise(Buffer& out, double startSeconds, const Noise& noise, bool wrap) {
    const auto start = static_cast<std::int64_t>(std::llround(startSeconds * kSampleRate));
    const std::int64_t length = SampleCount(Duration(noise.envelope, noise.hold));
    if (!MakeRoom(out, start, length, wrap)) return;
    NoiseSource source(noise.seed);
    float low = 0.0f;
    for (std::int64_t i = 0; i < length; ++i) {
        const float white = source.Next();
        low += noise.lowpass * (white - low);
        const float filtered = noise.highpass ? white - low : low;
        std::size_t index = 0;
        if (LandingIndex(start + i, out.size(), wrap, index)) {
            const float t = static_cast<float>(i) / kSampleRate;
            out[index] += filtered * noise.gain * EnvelopeAt(noise.envelope, t, noise.hold);
        }
    }
}

float Peak(const Buffer& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(const Buffer& samples, std::size_t begin, std::size_t end) {
    end = std::min(end, samples.size());
    if (begin >= end) return 0.0f;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

void Normalize(Buffer& samples, float peak) {
    const float loudest = Peak(samples);
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

std::string EncodeWav(const Buffer& samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    PutLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);               // format chunk size
    PutLe(bytes, 1, 2);                // PCM
    PutLe(bytes, 1, 2);                // mono
    PutLe(bytes, kSampleRate, 4);      // frames per second
    PutLe(bytes, kSampleRate * 2, 4);  // bytes per second
    PutLe(bytes, 2, 2);                // bytes per frame
    PutLe(bytes, 16, 2);               // bits per sample
    bytes += "data";
    PutLe(bytes, dataBytes, 4);
    for (float s : samples) {
        const auto pcm = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(bytes, static_cast<uint16_t>(pcm), 2);
    }
    return bytes;
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace SoundSynth
