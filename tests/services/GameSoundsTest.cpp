#include <gtest/gtest.h>

#include <SDL2/SDL_audio.h>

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

/// The 16-bit samples of a generated clip, read back through SDL.
std::vector<int16_t> ReadPcm(const std::filesystem::path& file, SDL_AudioSpec& wav) {
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &bytes, &length)) return {};
    std::vector<int16_t> samples(length / 2);
    std::copy_n(reinterpret_cast<const int16_t*>(bytes), samples.size(), samples.begin());
    SDL_FreeWAV(bytes);
    return samples;
}

std::filesystem::path GeneratedFile(const std::string& name) {
    return std::filesystem::path(RINGROLL_BUILD_RESOURCES_DIR) / GameSounds::FileFor(name);
}

TEST(GameSounds, EveryEffectIsAudibleUnclippedAndStartsAndEndsInSilence) {
    for (const SoundRecipe& recipe : GameSounds::All()) {
        if (recipe.loops) continue;
        SCOPED_TRACE(recipe.name);
        const SoundSynth::Buffer samples = recipe.render();
        const double seconds = static_cast<double>(samples.size()) / SoundSynth::kSampleRate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 3.0);
        EXPECT_GT(SoundSynth::Peak(samples), 0.5f);
        EXPECT_LT(SoundSynth::Peak(samples), 0.9f);
        EXPECT_GT(SoundSynth::Rms(samples, 0, samples.size()), 0.05f);
        EXPECT_LT(std::abs(samples.front()), 0.01f) << "no click at the start";
        EXPECT_LT(std::abs(samples.back()), 0.01f) << "no click at the end";
    }
}

TEST(GameSounds, TheBuildGeneratesEveryClipAsMono16Bit44kHz) {
    for (const SoundRecipe& recipe : GameSounds::All()) {
        SCOPED_TRACE(recipe.name);
        SDL_AudioSpec wav{};
        const std::vector<int16_t> pcm = ReadPcm(GeneratedFile(recipe.name), wav);
        ASSERT_FALSE(pcm.empty()) << GeneratedFile(recipe.name);
        EXPECT_EQ(wav.freq, 44100);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.format, AUDIO_S16LSB);
        const auto loudest = std::max_element(pcm.begin(), pcm.end(),
                                              [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_LT(std::abs(*loudest), kFullScale) << "clipped";
        EXPECT_GT(std::abs(*loudest), kFullScale / 2) << "too quiet";
    }
}

TEST(GameSounds, TheMusicIsALongLoopWithoutGapsOrASeam) {
    SDL_AudioSpec wav{};
    const std::vector<int16_t> pcm = ReadPcm(GeneratedFile("Sound/Music"), wav);
    ASSERT_FALSE(pcm.empty());
    EXPECT_GE(pcm.size(), 30u * 44100u);

    // Every second of the loop carries sound.
    for (std::size_t start = 0; start + 44100 <= pcm.size(); start += 44100) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + 44100; ++i)
            sum += static_cast<double>(pcm[i]) * pcm[i];
        EXPECT_GT(std::sqrt(sum / 44100.0), 0.03 * kFullScale) << "silent near " << start / 44100 << " s";
    }
    // The jump from the last sample back to the first is no bigger than the steps inside the loop.
    int largestStep = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i)
        largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep / 4);
}

TEST(AudioClipLibrary, ClipsLoadByNameWithTheLengthOfTheirFile) {
    AudioClipLibrary::Clear();
    AudioClipLibrary::SetRoots(AudioClipLibrary::DefaultRoots());
    AudioClipLibrary::InstallLoader();
    const auto& recipes = GameSounds::All();
    const auto recipe = std::find_if(recipes.begin(), recipes.end(),
                                     [](const SoundRecipe& r) { return r.name == "Sound/UI/Click"; });
    ASSERT_NE(recipe, recipes.end());
    const SoundSynth::Buffer click = recipe->render();

    AudioClip* clip = AssetDatabase::Find<AudioClip>("Sound/UI/Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Sound/UI/Click");
    EXPECT_NEAR(clip->length, static_cast<double>(click.size()) / SoundSynth::kSampleRate, 1e-5);
    EXPECT_EQ(Resources::Load<AudioClip>("Sound/UI/Click").get(), clip) << "the same clip through Resources";

    LogCapture log;
    EXPECT_EQ(AudioClipLibrary::Find("Sound/NoSuchClip"), nullptr);
    EXPECT_EQ(AudioClipLibrary::Find("Sound/NoSuchClip"), nullptr);
    EXPECT_EQ(log.Count("NoSuchClip"), 1) << "a missing clip is reported once";
}

}  // namespace
