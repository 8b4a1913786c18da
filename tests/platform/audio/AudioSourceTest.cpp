/*
 * Checks how audio sources start, stop, mix and change volume, and how clips are found, by running
 * frames against a silent AudioSystem that records its calls. The fixture synthesizes a clip file,
 * points the static clip library at its folder and restores the library afterwards. A test makes
 * sources in the scene, advances the frame loop and then reads either isPlaying or the recorded
 * calls. The last test stands outside the fixture and plays voices on the device backend.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/app/FrameLoop.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Core.h"
#include "platform/data/DataError.h"
#include "platform/data/TempAssets.h"
#include "platform/data/Template.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/TempDir.h"

namespace {

// One frame is 0.02 s, so 25 frames make up the half second of the test clip.
constexpr float kFrame = 1.0f / 50.0f;

/// A silent audio system and a half-second clip "Sound/Test" in a folder of its own.
class AudioSourceTest : public ::testing::Test {
protected:
    FreshEngine engine_;

    void SetUp() override {
        AudioSystem::Open(true);
        AudioSystem::ClearCalls();
        // The library is static, so clips found by an earlier test are dropped before the roots
        // change.
        AudioClipLibrary::Clear();
        AudioClipLibrary::SetRoots({dir_.path()});
        SoundSynth::Note note;
        // 0.45 s of hold and 0.05 s of release give the 0.5 s that the tests count frames against.
        note.hold = 0.45f;
        note.envelope.release = 0.05f;
        SoundSynth::Buffer samples;
        SoundSynth::AddNote(samples, 0.0, note);
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests may use clip_
        // without checking it.
        ASSERT_TRUE(
            SoundSynth::WriteFile(dir_.path() / "Sound" / "Test.wav", SoundSynth::EncodeWav(samples), error))
            << error;
        clip_ = AudioClipLibrary::Find("Sound/Test");
        ASSERT_NE(clip_, nullptr);
    }
    void TearDown() override {
        AudioSystem::Close();
        AudioClipLibrary::Clear();
        // The roots outlive the fixture, and the device test below looks up its clips under the
        // default ones.
        AudioClipLibrary::SetRoots(AudioClipLibrary::DefaultRoots());
    }

    AudioSource* MakeSource(bool active = true) {
        GameObject* object = scene_.CreateGameObject("Speaker");
        // Activity is set before the source is added. With `active` false a test can fill in the
        // fields first and let activation start the clip.
        object->SetActive(active);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = clip_;
        return source;
    }
    std::vector<AudioCall::Kind> Kinds() const {
        std::vector<AudioCall::Kind> kinds;
        for (const AudioCall& call : AudioSystem::calls())
            kinds.push_back(call.kind);
        return kinds;
    }

    TempDir dir_;
    AudioClip* clip_ = nullptr;
    // Must stand before loop_, which is built from a reference to it.
    Scene scene_;
    FrameLoop loop_{scene_};
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthUnlessItLoops) {
    EXPECT_FLOAT_EQ(clip_->length, 0.5f);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioSource* source = MakeSource();
        source->loop = loop;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        // 24 frames stay just under the clip's 0.5 s and two more reach 0.52 s, so the end is
        // pinned to within two frames. The 100 frames after that show that a loop goes on and a
        // finished clip does not restart.
        loop_.Frames(24, kFrame);  // 0.48 s
        EXPECT_TRUE(source->isPlaying());
        loop_.Frames(2, kFrame);
        EXPECT_EQ(source->isPlaying(), loop);
        loop_.Frames(100, kFrame);
        EXPECT_EQ(source->isPlaying(), loop);
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
    }
    ASSERT_FALSE(AudioSystem::calls().empty());
    // The first call recorded is the Play of the first pass, the one without looping.
    const AudioCall& play = AudioSystem::calls().front();
    EXPECT_EQ(play.clip, "Sound/Test");
    EXPECT_FALSE(play.loop);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingOrDestroyingStops) {
    AudioSource* source = MakeSource(false);
    source->playOnAwake = true;
    source->loop = true;
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Adds no call to the record, which is why the expected list below has no Play between the
    // first Stop and the second start.
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";

    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(clip_);
    // The source now has two voices, its looping clip and the one-shot, and destroying it must
    // stop both: hence the two Stops at the end of the list. The frame that follows lets the
    // destruction take place.
    Destroy(source->gameObject());
    loop_.Frame(kFrame);
    EXPECT_EQ(Kinds(), (std::vector<AudioCall::Kind>{AudioCall::Kind::Play, AudioCall::Kind::Stop,
                                                     AudioCall::Kind::Play, AudioCall::Kind::Play,
                                                     AudioCall::Kind::Stop, AudioCall::Kind::Stop}));
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingClipWithinTheFrame) {
    AudioSource* source = MakeSource();
    source->volume = 0.5f;
    source->Play();
    EXPECT_FLOAT_EQ(AudioSystem::calls().back().volume, 0.5f);
    source->mute = true;
    // Fields are plain values, so a change reaches the audio system when a frame runs, as a Volume
    // call and not as a new Play.
    loop_.Frame(kFrame);
    EXPECT_EQ(AudioSystem::calls().back().kind, AudioCall::Kind::Volume);
    EXPECT_FLOAT_EQ(AudioSystem::calls().back().volume, 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muted, not stopped";
    source->mute = false;
    // Above the range on purpose: the volume that arrives is held to 1.
    source->volume = 2.0f;
    loop_.Frame(kFrame);
    EXPECT_FLOAT_EQ(AudioSystem::calls().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, AMutedRunPlaysEverythingAtVolumeZeroAndReopeningUnmutes) {
    // This mute belongs to the whole system, unlike the source's own `mute` field. It changes the
    // volume sent on, not the source's fields or whether it counts as playing.
    AudioSystem::SetMuted(true);
    AudioSource* music = MakeSource();
    music->isMusic = true;
    music->volume = 0.8f;
    music->Play();
    EXPECT_FLOAT_EQ(AudioSystem::calls().back().volume, 0.0f);
    EXPECT_TRUE(music->isPlaying()) << "the game runs as with sound";
    music->volume = 0.4f;
    loop_.Frame(kFrame);
    EXPECT_FLOAT_EQ(AudioSystem::calls().back().volume, 0.0f);
    EXPECT_FLOAT_EQ(music->volume, 0.4f) << "the game's own volume is kept";

    AudioSystem::Open(true);
    EXPECT_FALSE(AudioSystem::IsMuted());
}

TEST_F(AudioSourceTest, ANewMusicClipReplacesThePlayingOneButEffectsMix) {
    AudioSource* first = MakeSource();
    AudioSource* second = MakeSource();
    AudioSource* effect = MakeSource();
    first->isMusic = second->isMusic = true;
    // All three loop, so none can end by its length. No frame runs either, so the first music clip
    // must stop within the second one's Play.
    first->loop = second->loop = effect->loop = true;
    first->Play();
    effect->Play();
    second->Play();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(AudioSourceTest, PausingHoldsEveryClipWhereItIs) {
    AudioSource* source = MakeSource();
    source->Play();
    loop_.Frames(10, kFrame);
    AudioSystem::SetPaused(true);
    // These 2 s must not count. Without the pause the clip, 0.2 s in, would have ended long
    // before; with it, 14 more frames reach 0.48 s and the last two 0.52 s.
    loop_.Frames(100, kFrame);
    EXPECT_TRUE(source->isPlaying());
    AudioSystem::SetPaused(false);
    loop_.Frames(14, kFrame);
    EXPECT_TRUE(source->isPlaying());
    loop_.Frames(2, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADesignedSourceNamesItsClipAndPlaysWhenCloned) {
    TempAssets assets;
    assets.Write("templates/Speaker.json", R"({"components": [{"type": "AudioSource", "clip": "Sound/Test",
        "volume": 0.25, "loop": true, "isMusic": true}]})");
    assets.Write("templates/BadSpeaker.json",
                 R"({"components": [{"type": "AudioSource", "clip": "Sound/Nope"}]})");

    // The template does not mention playOnAwake, so the clone plays through the field's default,
    // with no call to Play here.
    GameObject* speaker = Instantiate(*TemplateLoader::Load("Speaker"));
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Compares pointers: the template must get the same clip object that the library handed to the
    // fixture.
    EXPECT_EQ(source->clip, clip_);
    EXPECT_TRUE(source->isPlaying());
    const AudioCall& play = AudioSystem::calls().back();
    EXPECT_EQ(play.clip, "Sound/Test");
    EXPECT_FLOAT_EQ(play.volume, 0.25f);
    EXPECT_TRUE(play.loop);
    EXPECT_TRUE(play.music);

    try {
        // The unknown clip has to fail while loading, before anything is instantiated, and the
        // message must carry its name.
        TemplateLoader::Load("BadSpeaker");
        ADD_FAILURE() << "an unknown clip is a load error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Sound/Nope"), std::string::npos) << e.what();
    }
}

TEST_F(AudioSourceTest, ADamagedClipFileIsOneErrorNamingIt) {
    for (const char* file : {"Sound/Broken.ogg", "Sound/Torn.wav"}) {
        SCOPED_TRACE(file);
        std::string error;
        ASSERT_TRUE(SoundSynth::WriteFile(dir_.path() / file, "RIFF\x10OggS not a clip", error)) << error;
        // Find takes the name without an extension, so Sound/Torn.wav is looked up as Sound/Torn.
        const std::string name = std::filesystem::path(file).replace_extension().string();
        LogCapture log;
        EXPECT_EQ(AudioClipLibrary::Find(name), nullptr);
        // The second lookup fails again but must not log again, so a clip asked for each frame
        // does not flood the log.
        EXPECT_EQ(AudioClipLibrary::Find(name), nullptr);
        EXPECT_EQ(log.Count(file), 1) << "one error naming the file";
    }
}

TEST_F(AudioSourceTest, AMissingClipIsOneErrorNamingTheFilesLookedFor) {
    LogCapture log;
    EXPECT_EQ(AudioClipLibrary::Find("Sound/Nope"), nullptr);
    EXPECT_EQ(AudioClipLibrary::Find("Sound/Nope"), nullptr);
    EXPECT_EQ(log.Count("no file Sound/Nope.wav or .ogg in the Resources folders"), 1);
}

TEST(AudioSystem, TheDeviceBackendPlaysAndStopsVoices) {
    // A machine without an audio device skips the test and does not fail it.
    if (!AudioSystem::Open(false)) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    // The music is streamed from its Ogg Vorbis file, the effects are WAV chunks; either kind of file
    // plays either way.
    AudioClip* song = AudioClipLibrary::Find("Sound/Music");
    AudioClip* click = AudioClipLibrary::Find("Sound/UI/Click");
    ASSERT_NE(song, nullptr);
    ASSERT_NE(click, nullptr);
    const uint32_t music = AudioSystem::Play(*song, 1.0f, true, true);
    const uint32_t effect = AudioSystem::Play(*click, 1.0f, true, false);
    const uint32_t oggEffect = AudioSystem::Play(*song, 0.5f, false, false);
    EXPECT_TRUE(AudioSystem::IsPlaying(music));
    EXPECT_TRUE(AudioSystem::IsPlaying(effect));
    EXPECT_TRUE(AudioSystem::IsPlaying(oggEffect));
    // The last argument marks music. This clip replaces the song even though it comes from another
    // kind of file, while both effects keep playing.
    const uint32_t nextMusic = AudioSystem::Play(*click, 1.0f, true, true);
    EXPECT_FALSE(AudioSystem::IsPlaying(music)) << "one music clip at a time";
    EXPECT_TRUE(AudioSystem::IsPlaying(nextMusic));
    // Voices are told apart by the number Play returned, not by clip: the effect and the new music
    // both play the click, and just the effect stops.
    AudioSystem::Stop(effect);
    EXPECT_FALSE(AudioSystem::IsPlaying(effect));
    EXPECT_TRUE(AudioSystem::IsPlaying(nextMusic));
    AudioSystem::Stop(nextMusic);
    EXPECT_FALSE(AudioSystem::IsPlaying(nextMusic));
    EXPECT_TRUE(AudioSystem::IsPlaying(oggEffect)) << "stopping the music leaves the effects";
    // No fixture closes the system here, so the test does it itself.
    AudioSystem::Close();
}

}  // namespace
