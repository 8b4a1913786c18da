/*
 * Checks the synthesised sounds at three stages: the float buffers that the recipes render, the
 * files the build writes from them, and the clips the game's audio library loads from those files.
 * Files are decoded to 16-bit samples by readers of the tests' own, so the first two stages do not
 * depend on the game's loader. Effects must begin and end quietly, while the music must join its
 * end to its beginning, so the two get different checks.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_audio.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/Resources.h"
#include "platform/sdk/LogCapture.h"
#include "services/GameSounds.h"

namespace {

constexpr int kFullScale = 32767;

/// A generated clip read back as 16-bit samples: a WAV file through SDL, an Ogg Vorbis file decoded
/// by libvorbisfile.
struct Pcm {
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

Pcm ReadWav(const std::filesystem::path& file) {
    SDL_AudioSpec wav{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    // A file that cannot be read gives an empty Pcm, which the callers catch by checking the
    // number of samples.
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &bytes, &length)) return {};
    EXPECT_EQ(wav.format, AUDIO_S16LSB) << file;
    // The length is in bytes and a sample takes two, so 88200 bytes make 44100 samples.
    Pcm pcm{wav.freq, wav.channels, std::vector<int16_t>(length / 2)};
    std::copy_n(reinterpret_cast<const int16_t*>(bytes), pcm.samples.size(), pcm.samples.begin());
    // SDL allocated the buffer, so SDL must free it, and only after the samples have been copied
    // out.
    SDL_FreeWAV(bytes);
    return pcm;
}

Pcm ReadOggVorbis(const std::filesystem::path& file) {
    OggVorbis_File stream;
    if (ov_fopen(file.string().c_str(), &stream) != 0) return {};
    // -1 asks for the stream's current section.
    const vorbis_info* info = ov_info(&stream, -1);
    Pcm pcm{static_cast<int>(info->rate), info->channels, {}};
    std::vector<int16_t> block(4096);
    int section = 0;
    long bytes = 0;
    // Little-endian, 16-bit, signed.
    while ((bytes = ov_read(&stream, reinterpret_cast<char*>(block.data()),
                            2 * static_cast<int>(block.size()), 0, 2, 1, &section)) > 0) {
        // A read may fill only part of the block, so just the bytes / 2 samples it delivered are
        // appended. Zero at the end of the stream, or a negative error code, ends the loop.
        pcm.samples.insert(pcm.samples.end(), block.begin(), block.begin() + bytes / 2);
    }
    ov_clear(&stream);
    return pcm;
}

Pcm ReadGenerated(const SoundRecipe& recipe) {
    const auto file = std::filesystem::path(RINGROLL_BUILD_RESOURCES_DIR) / GameSounds::FileFor(recipe);
    // The file extension picks the decoder: .ogg goes to libvorbisfile, anything else is read as
    // WAV.
    return file.extension() == ".ogg" ? ReadOggVorbis(file) : ReadWav(file);
}

// The name must be that of an entry in GameSounds::All(), spelled exactly, such as "Sound/Music".
const SoundRecipe& Recipe(const std::string& name) {
    const auto& recipes = GameSounds::All();
    const auto recipe = std::find_if(recipes.begin(), recipes.end(),
                                     [&name](const SoundRecipe& r) { return r.name == name; });
    EXPECT_NE(recipe, recipes.end()) << name;
    return *recipe;
}

/// The music loop as the synthesiser renders it, before encoding; rendered once.
const SoundSynth::Buffer& RenderedMusic() {
    static const SoundSynth::Buffer music = Recipe("Sound/Music").render();
    return music;
}

TEST(GameSounds, EveryEffectIsAudibleUnclippedAndStartsAndEndsInSilence) {
    for (const SoundRecipe& recipe : GameSounds::All()) {
        // A loop has no silent ends to check; the music has tests of its own below.
        if (recipe.loops) continue;
        SCOPED_TRACE(recipe.name);
        const SoundSynth::Buffer samples = recipe.render();
        const double seconds = static_cast<double>(samples.size()) / SoundSynth::kSampleRate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 3.0);
        EXPECT_GT(SoundSynth::Peak(samples), 0.5f);
        // Full scale is 1.0 in the rendered buffers, so this keeps a tenth of the range free above
        // the loudest sample.
        EXPECT_LT(SoundSynth::Peak(samples), 0.9f);
        EXPECT_GT(SoundSynth::Rms(samples, 0, samples.size()), 0.05f);
        EXPECT_LT(std::abs(samples.front()), 0.01f) << "no click at the start";
        EXPECT_LT(std::abs(samples.back()), 0.01f) << "no click at the end";
    }
}

TEST(GameSounds, TheBuildGeneratesEveryClipAsMono44kHz) {
    for (const SoundRecipe& recipe : GameSounds::All()) {
        SCOPED_TRACE(recipe.name);
        const Pcm generated = ReadGenerated(recipe);
        const std::vector<int16_t>& pcm = generated.samples;
        ASSERT_FALSE(pcm.empty()) << GameSounds::FileFor(recipe);
        EXPECT_EQ(generated.frequency, 44100);
        EXPECT_EQ(generated.channels, 1);
        const auto loudest = std::max_element(pcm.begin(), pcm.end(),
                                              [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        // std::abs works on the sample widened to int, so -32768 becomes 32768 and counts as
        // clipped, just as 32767 does.
        EXPECT_LT(std::abs(*loudest), kFullScale) << "clipped";
        EXPECT_GT(std::abs(*loudest), kFullScale / 2) << "too quiet";
    }
}

TEST(GameSounds, TheMusicIsALongLoopWithoutGapsOrASeam) {
    const std::vector<int16_t> pcm = ReadGenerated(Recipe("Sound/Music")).samples;
    ASSERT_FALSE(pcm.empty());
    // Thirty seconds at this rate are 1323000 samples.
    EXPECT_GE(pcm.size(), 30u * 44100u);

    // Every second of the loop carries sound.
    for (std::size_t start = 0; start + 44100 <= pcm.size(); start += 44100) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + 44100; ++i)
            sum += static_cast<double>(pcm[i]) * pcm[i];
        // The root of the mean square is the loudness of this one second; it must exceed 0.03 *
        // 32767, about 983.
        EXPECT_GT(std::sqrt(sum / 44100.0), 0.03 * kFullScale) << "silent near " << start / 44100 << " s";
    }
    // The jump from the last sample back to the first is no bigger than the steps inside the loop.
    int largestStep = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i)
        largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
    // The bound is a quarter of the largest inner step: if that step is 4000, the seam may jump by
    // at most 1000.
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep / 4);
}

// Vorbis drops what the ear misses, so the decoded loop differs from the synthesised one a little
// everywhere; a lost, shifted or wrongly scaled stretch differs by about the signal itself.
TEST(GameSounds, TheEncodedMusicIsTheSynthesisedLoopSampleForSample) {
    const SoundSynth::Buffer& music = RenderedMusic();
    const std::vector<int16_t> pcm = ReadGenerated(Recipe("Sound/Music")).samples;
    ASSERT_EQ(pcm.size(), music.size()) << "the loop keeps its exact length, so it stays seamless";
    // A quarter of a second, 11025 samples. Each window is judged alone, so a short damaged
    // stretch cannot be averaged away by the rest of the loop. A remainder shorter than one window
    // is not compared.
    constexpr std::size_t kWindow = 44100 / 4;
    for (std::size_t start = 0; start + kWindow <= pcm.size(); start += kWindow) {
        double signal = 0.0;
        double noise = 0.0;
        for (std::size_t i = start; i < start + kWindow; ++i) {
            const double expected = music[i] * kFullScale;
            signal += expected * expected;
            noise += (pcm[i] - expected) * (pcm[i] - expected);
        }
        // Both sums are of squares, so -20 dB is a factor of 100: a signal of 1e9 allows noise
        // below 1e7. A window with no signal fails, because 0 < 0 is false.
        EXPECT_LT(noise, signal / 100.0)
            << "more than -20 dB of coding noise near " << start / 44100.0 << " s";
    }
}

TEST(AudioClipLibrary, ClipsLoadByNameWithTheLengthOfTheirFile) {
    // Starts from an empty library, so clips loaded by an earlier test cannot answer for these.
    // The loader then lets AssetDatabase and Resources find clips by name.
    AudioClipLibrary::Clear();
    AudioClipLibrary::SetRoots(AudioClipLibrary::DefaultRoots());
    AudioClipLibrary::InstallLoader();
    const struct {
        const char* name;
        std::size_t samples;
    } cases[] = {{"Sound/UI/Click", Recipe("Sound/UI/Click").render().size()},
                 {"Sound/Music", RenderedMusic().size()}};
    for (const auto& clipCase : cases) {
        SCOPED_TRACE(clipCase.name);
        AudioClip* clip = AssetDatabase::Find<AudioClip>(clipCase.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, clipCase.name);
        EXPECT_EQ(clip->frequency, SoundSynth::kSampleRate);
        EXPECT_EQ(clip->channels, 1);
        // The expected length comes from the rendered samples and not from the file. The tolerance
        // of 0.00001 s is less than one sample, which lasts about 0.0000227 s at 44100 Hz.
        EXPECT_NEAR(clip->length, static_cast<double>(clipCase.samples) / SoundSynth::kSampleRate, 1e-5);
        EXPECT_EQ(Resources::Load<AudioClip>(clipCase.name).get(), clip) << "the same clip through Resources";
    }

    LogCapture log;
    EXPECT_EQ(AudioClipLibrary::Find("Sound/NoSuchClip"), nullptr);
    EXPECT_EQ(AudioClipLibrary::Find("Sound/NoSuchClip"), nullptr);
    EXPECT_EQ(log.Count("NoSuchClip"), 1) << "a missing clip is reported once";
}

}  // namespace
