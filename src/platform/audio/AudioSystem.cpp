/*
 * Hands out voice numbers and passes each request on to the one current backend, keeping a bounded
 * log of plays, stops and volume changes. The state lives in the engine context, so a fresh
 * context forgets it. Play picks the number, applies muting, logs the call and then starts the
 * clip; the caller passes that number to the other voice calls. With nothing opened, the first
 * call that needs a backend creates a silent one.
 */
#include "platform/audio/AudioSystem.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/EngineContext.h"

namespace {

struct Output {
    std::unique_ptr<AudioBackend> backend;
    bool silent = true;
    uint32_t nextVoice = 1;
    // 0 when there is no music to replace. A clip that ends by itself leaves its number here until
    // the next music clip or Stop.
    uint32_t musicVoice = 0;
    bool muted = false;
    std::deque<AudioCall> calls;
};

// Run state: the runtime closes the output before the context starts fresh.
Output& State() {
    return EngineContext::Part<Output>();
}

AudioBackend& Backend() {
    Output& output = State();
    if (!output.backend) {
        output.backend = std::make_unique<SilentAudioBackend>();
        output.silent = true;
    }
    return *output.backend;
}

void Record(AudioCall call) {
    auto& calls = State().calls;
    calls.push_back(std::move(call));
    if (calls.size() > AudioSystem::kKeptCalls) calls.pop_front();
}

}  // namespace

bool AudioSystem::Open(bool silent) {
    // This also lifts muting, so SetMuted has to come after Open to have an effect.
    Close();
    AudioClipLibrary::InstallLoader();
    Output& output = State();
    if (!silent) {
        auto mixer = std::make_unique<MixerAudioBackend>();
        std::string error;
        if (mixer->Open(error)) {
            output.backend = std::move(mixer);
            output.silent = false;
            return true;
        }
        spdlog::warn("{}; the game runs without sound", error);
    }
    output.backend = std::make_unique<SilentAudioBackend>();
    output.silent = true;
    return false;
}

void AudioSystem::Close() {
    Output& output = State();
    output.backend.reset();
    output.silent = true;
    output.musicVoice = 0;
    output.muted = false;
}

bool AudioSystem::IsSilent() {
    return State().silent;
}

uint32_t AudioSystem::Play(const AudioClip& clip, float volume, bool loop, bool music) {
    Output& output = State();
    if (music && output.musicVoice != 0) Stop(output.musicVoice);
    const uint32_t voice = output.nextVoice++;
    // After 4294967295 the counter wraps to 0, which means no voice, so numbering goes on from 1.
    if (output.nextVoice == 0) output.nextVoice = 1;
    const float heard = output.muted ? 0.0f : volume;
    // Logged before the start is tried, so a clip the backend refuses still appears as a Play
    // although the caller gets 0.
    Record({AudioCall::Kind::Play, voice, clip.name, heard, loop, music});
    if (!Backend().Start(voice, clip, heard, loop, music)) return 0;
    if (music) output.musicVoice = voice;
    return voice;
}

void AudioSystem::Stop(uint32_t voice) {
    if (voice == 0) return;
    Output& output = State();
    if (voice == output.musicVoice) output.musicVoice = 0;
    // Asked before the backend stops the voice, while it still counts as playing; a voice that has
    // already ended logs no Stop.
    if (Backend().IsPlaying(voice)) Record({AudioCall::Kind::Stop, voice, "", 0.0f, false, false});
    Backend().Stop(voice);
}

bool AudioSystem::IsPlaying(uint32_t voice) {
    return voice != 0 && Backend().IsPlaying(voice);
}

void AudioSystem::SetVolume(uint32_t voice, float volume) {
    if (voice == 0) return;
    const float heard = State().muted ? 0.0f : volume;
    Record({AudioCall::Kind::Volume, voice, "", heard, false, false});
    Backend().SetVolume(voice, heard);
}

void AudioSystem::SetPaused(bool paused) {
    Backend().SetPaused(paused);
}

void AudioSystem::SetMuted(bool muted) {
    // Changes only the flag: a voice already sounding keeps its volume until its next SetVolume.
    State().muted = muted;
}

bool AudioSystem::IsMuted() {
    return State().muted;
}

const std::deque<AudioCall>& AudioSystem::calls() {
    return State().calls;
}

void AudioSystem::ClearCalls() {
    State().calls.clear();
}
