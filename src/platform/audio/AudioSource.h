#pragma once
// A component that plays a clip through AudioSystem. It plays when enabled if playOnAwake is set,
// stops when disabled or destroyed, and keeps a playing clip's volume in step with `volume` and
// `mute` every frame. A music source plays on the music channel, one music clip at a time.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

class AudioClip;

class AudioSource : public Component {
public:
    /// The clip Play() plays: in designer data a clip name ("Sound/Music"); null plays nothing.
    AudioClip* clip = nullptr;
    /// Loudness 0..1; default 1. A change reaches a playing clip within the frame.
    float volume = 1.0f;
    /// Plays the clip over and over until stopped; default false.
    bool loop = false;
    /// Plays the clip each time the source becomes enabled; default true.
    bool playOnAwake = true;
    /// Silences the source without stopping it; default false.
    bool mute = false;
    /// Plays on the music channel, where a new music clip replaces the one playing; default false.
    bool isMusic = false;

    /// (Re)starts the clip from its beginning. A disabled source does not play (logged once).
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// True while the clip started by Play is sounding (always, once a looping clip has started).
    bool isPlaying() const;
    /// Plays `oneShot` once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay(const AudioClip* wanted) const;
    float Loudness(float scale) const;

    uint32_t voice_ = 0;
    /// The one-shots still sounding, with their volume scales.
    std::vector<std::pair<uint32_t, float>> oneShots_;
    float appliedVolume_ = 0.0f;
};
