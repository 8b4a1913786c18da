#include "services/GameSounds.h"

#include <array>

using SoundSynth::AddNoise;
using SoundSynth::AddNote;
using SoundSynth::Buffer;
using SoundSynth::Envelope;
using SoundSynth::Noise;
using SoundSynth::Note;
using SoundSynth::NoteHz;

namespace {

// Every effect peaks a little below full scale, the music lower still, so nothing clips once
// several clips play at once.
constexpr float kEffectPeak = 0.7f;
constexpr float kMusicPeak = 0.6f;

const std::vector<float> kSoftSquare = {1.0f, 0.0f, 0.3f, 0.0f, 0.12f};
const std::vector<float> kTriangle = {1.0f, 0.0f, 0.11f, 0.0f, 0.04f};
const std::vector<float> kBrass = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f};

Note Pluck(float midi, float gain, float decay, const std::vector<float>& partials) {
    Note note;
    note.hz = NoteHz(midi);
    note.hold = decay;
    note.gain = gain;
    note.envelope = Envelope{0.003f, decay, 0.0f, decay * 1.5f};
    note.partials = partials;
    return note;
}

Note Glide(float fromHz, float toHz, float hold, float gain, std::vector<float> partials) {
    Note note;
    note.hz = fromHz;
    note.endHz = toHz;
    note.hold = hold;
    note.gain = gain;
    note.envelope = Envelope{0.002f, hold * 0.8f, 0.0f, hold};
    note.partials = std::move(partials);
    return note;
}

Noise Burst(float hold, float gain, float lowpass, bool highpass, uint32_t seed) {
    Noise noise;
    noise.hold = hold;
    noise.gain = gain;
    noise.envelope = Envelope{0.0005f, hold, 0.0f, hold * 2.0f};
    noise.lowpass = lowpass;
    noise.highpass = highpass;
    noise.seed = seed;
    return noise;
}

/// `note` with its envelope replaced: most clips shape a plucked or glided note their own way.
Note Shaped(Note note, const Envelope& envelope) {
    note.envelope = envelope;
    return note;
}

/// `note` with a vibrato of `cents` at `hz`.
Note Vibrato(Note note, float hz, float cents) {
    note.vibratoHz = hz;
    note.vibratoCents = cents;
    return note;
}

/// One note per pitch of `midis`, `step` seconds apart from `at`; `make` turns a pitch into its note.
template <class Pitches, class Make>
void AddRun(Buffer& out, double at, double step, const Pitches& midis, Make make) {
    std::size_t i = 0;
    for (float midi : midis)
        AddNote(out, at + step * static_cast<double>(i++), make(midi));
}

Buffer Finished(Buffer samples, float peak = kEffectPeak) {
    SoundSynth::Normalize(samples, peak);
    return samples;
}

// A soft UI tick: a hiss transient over a short high tone.
Buffer Click() {
    Buffer out;
    AddNoise(out, 0.0, Burst(0.003f, 0.5f, 0.3f, true, 7));
    Note tone = Glide(1900.0f, 1700.0f, 0.02f, 0.5f, {1.0f, 0.25f});
    AddNote(out, 0.0, tone);
    return Finished(out);
}

// A part joins the ring: a quick upward chirp and its fifth.
Buffer Pickup() {
    Buffer out;
    AddNote(out, 0.0, Glide(NoteHz(76), NoteHz(88), 0.08f, 0.5f, {1.0f, 0.4f, 0.15f}));
    AddNote(out, 0.02, Glide(NoteHz(83), NoteHz(95), 0.07f, 0.25f, {1.0f, 0.3f}));
    return Finished(out);
}

// The classic two-note coin: B5 then a ringing E6.
Buffer Coin() {
    Buffer out;
    AddNote(out, 0.0, Shaped(Pluck(83, 0.5f, 0.07f, kSoftSquare), Envelope{0.002f, 1.0f, 0.8f, 0.01f}));
    AddNote(out, 0.07, Pluck(88, 0.5f, 0.12f, kSoftSquare));
    return Finished(out);
}

// Parts breaking off: a dull crash, a few crackles and a falling thud. The crash is noise with its
// rumble taken out and the thud falls only to the bottom of what a phone plays, so the break is heard
// on a phone's speaker, not only felt on headphones.
Buffer Break() {
    Buffer out;
    Noise crash = Burst(0.02f, 0.4f, 0.05f, true, 11);
    crash.envelope.release = 0.3f;
    AddNoise(out, 0.0, crash);
    Noise body = Burst(0.03f, 0.5f, 0.35f, false, 12);
    body.envelope.release = 0.2f;
    AddNoise(out, 0.0, body);
    const std::array<double, 4> crackles = {0.0, 0.04, 0.09, 0.15};
    for (std::size_t i = 0; i < crackles.size(); ++i) {
        AddNoise(out, crackles[i], Burst(0.006f, 0.35f, 0.4f, true, 23 + static_cast<uint32_t>(i)));
    }
    AddNote(out, 0.0, Glide(520.0f, 300.0f, 0.2f, 0.5f, {1.0f, 0.6f, 0.4f, 0.2f}));
    return Finished(out);
}

// A full ring: a bright rising arpeggio over a short major chord.
Buffer Combo() {
    Buffer out;
    AddRun(out, 0.0, 0.06, std::array<float, 5>{72, 76, 79, 84, 88}, [](float midi) {
        return Pluck(midi, 0.35f, 0.25f, {1.0f, 0.5f, 0.25f});
    });
    for (float midi : {72.0f, 76.0f, 79.0f}) {
        Note chord = Shaped(Pluck(midi, 0.12f, 0.6f, kBrass), Envelope{0.03f, 0.4f, 0.5f, 0.25f});
        chord.hold = 0.4f;
        AddNote(out, 0.3, chord);
    }
    AddNote(out, 0.3, Vibrato(Pluck(96, 0.1f, 0.35f, {1.0f}), 7.0f, 20.0f));
    return Finished(out);
}

// The character's kick: a falling thump with a click on top. A phone's speaker plays nothing of a
// fundamental below about 300 Hz, so the thump falls from high to just above that, and its
// harmonics, which the ear hears as the deep note they belong to, carry the weight.
Buffer Kick() {
    Buffer out;
    AddNote(out, 0.0,
            Shaped(Glide(640.0f, 320.0f, 0.15f, 0.9f, {1.0f, 0.55f, 0.35f, 0.2f}),
                   Envelope{0.002f, 0.1f, 0.0f, 0.12f}));
    AddNoise(out, 0.0, Burst(0.006f, 0.5f, 0.5f, false, 5));
    return Finished(out, 0.8f);
}

// Level won: three brass pickup notes into a held C major chord.
Buffer Win() {
    Buffer out;
    AddRun(out, 0.0, 0.12, std::array<float, 3>{67, 72, 76}, [](float midi) {
        return Shaped(Pluck(midi, 0.35f, 0.1f, kBrass), Envelope{0.01f, 0.2f, 0.7f, 0.05f});
    });
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) {
        const Note note = Shaped(Pluck(midi, 0.22f, 1.0f, kBrass), Envelope{0.02f, 0.6f, 0.6f, 0.5f});
        AddNote(out, 0.36, Vibrato(note, 5.0f, 8.0f));
    }
    return Finished(out);
}

// Level failed: a sinking "wah-wah" that ends on a wobbling low note.
Buffer Fail() {
    Buffer out;
    const std::vector<float> muted = {1.0f, 0.35f, 0.2f, 0.1f};
    // Each "wah" dies away rather than holding, so the fail is no louder than a win.
    AddRun(out, 0.0, 0.32, std::array<float, 3>{67, 66, 65}, [&muted](float midi) {
        return Shaped(Pluck(midi, 0.45f, 0.28f, muted), Envelope{0.02f, 0.15f, 0.35f, 0.1f});
    });
    const Note last = Shaped(Pluck(64, 0.45f, 0.5f, muted), Envelope{0.02f, 0.25f, 0.35f, 0.1f});
    AddNote(out, 0.96, Vibrato(last, 6.0f, 25.0f));
    return Finished(out);
}

// A key: two light bell strikes of inharmonic partials.
Buffer Key() {
    Buffer out;
    // Each partial a pure tone a little off the harmonic series, the higher ones dying sooner.
    const struct {
        float hz, hold, gain;
    } partials[] = {{1568.0f, 0.25f, 0.4f}, {2637.0f * 1.01f, 0.15f, 0.25f}, {4186.0f * 1.03f, 0.08f, 0.15f}};
    for (double at : {0.0, 0.09}) {
        for (const auto& partial : partials)
            AddNote(out, at, Glide(partial.hz, partial.hz, partial.hold, partial.gain, {1.0f}));
    }
    return Finished(out, 0.65f);
}

// The chest: a creaking lid, a pop and a rising sparkle.
Buffer ChestOpen() {
    Buffer out;
    // The creak's rasp is its upper harmonics; its fundamental sits where a phone still plays it.
    const Note creak = Glide(310.0f, 420.0f, 0.3f, 0.35f, {1.0f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f});
    AddNote(out, 0.0, Vibrato(Shaped(creak, Envelope{0.05f, 1.0f, 0.6f, 0.1f}), 18.0f, 60.0f));
    AddNoise(out, 0.3, Burst(0.01f, 0.5f, 0.05f, true, 13));
    AddRun(out, 0.35, 0.05, std::array<float, 6>{84, 88, 91, 96, 100, 103}, [](float midi) {
        return Pluck(midi, 0.25f, 0.2f, {1.0f, 0.2f});
    });
    return Finished(out);
}

// A part lands on a multiplier cube: a short wooden marimba tap with a bright overtone.
Buffer Cube() {
    Buffer out;
    Note tap = Pluck(79, 0.5f, 0.09f, {1.0f, 0.0f, 0.0f, 0.35f});
    tap.endHz = NoteHz(78.8f);
    AddNote(out, 0.0, tap);
    AddNote(out, 0.0, Pluck(91, 0.12f, 0.04f, {1.0f}));
    AddNoise(out, 0.0, Burst(0.002f, 0.2f, 0.6f, true, 17));
    return Finished(out);
}

// A skin unlocked: a soft rising sweep that blooms into a shimmering major-seventh chord.
Buffer Unlock() {
    Buffer out;
    const Note sweep = Glide(NoteHz(60), NoteHz(84), 0.25f, 0.25f, kTriangle);
    AddNote(out, 0.0, Shaped(sweep, Envelope{0.05f, 1.0f, 0.8f, 0.08f}));
    for (float midi : {72.0f, 76.0f, 79.0f, 83.0f}) {
        Note bloom =
            Shaped(Pluck(midi, 0.16f, 0.8f, {1.0f, 0.3f, 0.1f}), Envelope{0.015f, 0.5f, 0.4f, 0.45f});
        bloom.hold = 0.45f;
        AddNote(out, 0.25, Vibrato(bloom, 6.0f, 10.0f));
    }
    AddRun(out, 0.3, 0.07, std::array<float, 4>{96, 99, 102, 105},
           [](float midi) { return Pluck(midi, 0.08f, 0.15f, {1.0f}); });
    return Finished(out);
}

// The background loop: 16 bars at 100 beats a minute (38.4 s) of soft pads, a bass, an arpeggio
// that comes in after the first four bars, and a gentle beat. Every note is rendered wrapped, so
// the pads' release at the end carries on into the first bar and the loop has no seam.
struct Chord {
    float bass;
    std::array<float, 3> tones;
};

constexpr float kBeat = 0.6f;
constexpr float kBar = 4 * kBeat;
const std::array<Chord, 16> kProgression = {{
    {48, {60, 64, 67}},
    {45, {60, 64, 69}},
    {41, {60, 65, 69}},
    {43, {59, 62, 67}},  // C  Am F  G
    {48, {60, 64, 67}},
    {40, {59, 64, 67}},
    {41, {60, 65, 69}},
    {43, {59, 62, 67}},  // C  Em F  G
    {45, {60, 64, 69}},
    {41, {60, 65, 69}},
    {48, {60, 64, 67}},
    {43, {59, 62, 67}},  // Am F  C  G
    {41, {60, 65, 69}},
    {43, {59, 62, 67}},
    {45, {60, 64, 69}},
    {43, {59, 62, 67}},  // F  G  Am G
}};

void AddPad(Buffer& out, double at, const Chord& chord) {
    for (float midi : chord.tones) {
        Note pad;
        pad.hz = NoteHz(midi);
        pad.hold = kBar;
        pad.gain = 0.1f;
        pad.envelope = Envelope{0.5f, 1.0f, 1.0f, 0.9f};
        pad.partials = {1.0f, 0.4f, 0.2f, 0.1f};
        pad.detuneCents = 7.0f;
        pad.vibratoHz = 0.3f;
        pad.vibratoCents = 4.0f;
        AddNote(out, at, pad, true);
    }
}

void AddBass(Buffer& out, double at, const Chord& chord) {
    auto bassNote = [](float midi, float hold) {
        return Shaped(Pluck(midi, 0.22f, hold, {1.0f, 0.3f, 0.1f}), Envelope{0.01f, 0.4f, 0.5f, 0.15f});
    };
    AddNote(out, at, bassNote(chord.bass, 1.0f), true);
    AddNote(out, at + 2 * kBeat, bassNote(chord.bass, 0.8f), true);
    AddNote(out, at + 3.5 * kBeat, bassNote(chord.bass + 7, 0.25f), true);
}

void AddArpeggio(Buffer& out, double at, const Chord& chord, bool eighths) {
    const std::array<float, 4> tones = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12,
                                        chord.tones[0] + 24};
    const std::array<int, 8> pattern = {0, 1, 2, 3, 2, 1, 2, 1};
    const int steps = eighths ? 8 : 4;
    const double step = kBar / steps;
    for (int i = 0; i < steps; ++i) {
        const float midi =
            tones[static_cast<std::size_t>(pattern[static_cast<std::size_t>(eighths ? i : 2 * i)])];
        AddNote(out, at + step * i, Pluck(midi, 0.06f, 0.18f, kTriangle), true);
    }
}

void AddBeat(Buffer& out, double at, int bar) {
    for (int beat = 0; beat < 4; ++beat) {
        const double t = at + beat * kBeat;
        const auto seed = static_cast<uint32_t>(bar * 8 + beat * 2 + 1);
        if (beat % 2 == 0) {
            AddNote(out, t,
                    Shaped(Glide(110.0f, 45.0f, 0.1f, 0.28f, {1.0f}), Envelope{0.002f, 0.09f, 0.0f, 0.12f}),
                    true);
        } else if (bar >= 4) {
            AddNoise(out, t, Burst(0.01f, 0.1f, 0.35f, false, seed), true);
            AddNote(out, t, Glide(190.0f, 170.0f, 0.02f, 0.05f, {1.0f}), true);
        }
        AddNoise(out, t + kBeat / 2, Burst(0.005f, 0.05f, 0.2f, true, seed + 1), true);
    }
}

Buffer Music() {
    Buffer out = SoundSynth::Silence(kBar * static_cast<double>(kProgression.size()));
    for (std::size_t bar = 0; bar < kProgression.size(); ++bar) {
        const double at = kBar * static_cast<double>(bar);
        const Chord& chord = kProgression[bar];
        AddPad(out, at, chord);
        AddBass(out, at, chord);
        AddArpeggio(out, at, chord, bar >= 4);
        AddBeat(out, at, static_cast<int>(bar));
    }
    return Finished(out, kMusicPeak);
}

}  // namespace

const std::vector<SoundRecipe>& GameSounds::All() {
    static const std::vector<SoundRecipe> recipes = {
        {"Sound/UI/Click", Click},
        {"Sound/Pickup", Pickup},
        {"Sound/Coin", Coin},
        {"Sound/Break", Break},
        {"Sound/Combo", Combo},
        {"Sound/Kick", Kick},
        {"Sound/Win", Win},
        {"Sound/Fail", Fail},
        {"Sound/Key", Key},
        {"Sound/ChestOpen", ChestOpen},
        {"Sound/Cube", Cube},
        {"Sound/Unlock", Unlock},
        {"Sound/Music", Music, true, true},
    };
    return recipes;
}

std::filesystem::path GameSounds::FileFor(const SoundRecipe& recipe) {
    return recipe.name + (recipe.compressed ? ".ogg" : ".wav");
}
