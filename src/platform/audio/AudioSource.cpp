/*
 * Ties a component's settings to voices in AudioSystem. Play holds at most one main voice, while
 * one-shots overlap and are kept in a list with their scales. Update compares the current loudness
 * with the last one applied and passes a change on to all of them, and disabling or destroying the
 * source stops them.
 */
#include "platform/audio/AudioSource.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(AudioSource, Field("clip", &AudioSource::clip), Field("volume", &AudioSource::volume),
                   Field("loop", &AudioSource::loop), Field("playOnAwake", &AudioSource::playOnAwake),
                   Field("mute", &AudioSource::mute), Field("isMusic", &AudioSource::isMusic));

void AudioSource::Play() {
    if (!CanPlay(clip)) return;
    // Without this the earlier voice would play on with nothing left to stop it.
    AudioSystem::Stop(voice_);
    appliedVolume_ = Loudness(1.0f);
    voice_ = AudioSystem::Play(*clip, appliedVolume_, loop, isMusic);
}

void AudioSource::Stop() {
    AudioSystem::Stop(voice_);
    voice_ = 0;
    for (const auto& [voice, scale] : oneShots_)
        AudioSystem::Stop(voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return AudioSystem::IsPlaying(voice_);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!CanPlay(oneShot)) return;
    // Drops the finished shots first, so the list does not grow with every effect played.
    std::erase_if(oneShots_, [](const auto& shot) { return !AudioSystem::IsPlaying(shot.first); });
    const uint32_t voice = AudioSystem::Play(*oneShot, Loudness(volumeScale), false, false);
    // Voice 0 means that nothing started, so there is nothing to track.
    if (voice != 0) oneShots_.emplace_back(voice, volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    const float loudness = Loudness(1.0f);
    if (loudness == appliedVolume_) return;
    appliedVolume_ = loudness;
    AudioSystem::SetVolume(voice_, loudness);
    for (const auto& [voice, scale] : oneShots_)
        AudioSystem::SetVolume(voice, Loudness(scale));
}

void AudioSource::OnDisable() {
    Stop();
}

// After OnDisable this finds voice 0 and an empty list, so stopping again does nothing.
void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::CanPlay(const AudioClip* wanted) const {
    if (!wanted) return false;
    if (isActiveAndEnabled()) return true;
    LogOnce("audio source disabled", "audio source on \"{}\" is disabled and cannot play \"{}\"",
            gameObject()->name, wanted->name);
    return false;
}

float AudioSource::Loudness(float scale) const {
    // The product is clamped, not its factors: volume 0.8 with scale 1.5 gives 1.2, played as 1.
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}
