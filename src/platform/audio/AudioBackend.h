#pragma once
// What AudioSystem asks of a way to play sound: a device (MixerAudioBackend) or nothing at all
// (SilentAudioBackend). A voice is one playing clip, named by an id that AudioSystem hands out.

#include <cstdint>

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` as `voice`; on the music channel when `music` (one clip at a time there).
    /// False when it cannot play (no free channel, unreadable file).
    virtual bool Start(uint32_t voice, const AudioClip& clip, float volume, bool loop, bool music) = 0;
    virtual void Stop(uint32_t voice) = 0;
    /// True from Start until the clip has played through (never, looping) or the voice was stopped.
    virtual bool IsPlaying(uint32_t voice) const = 0;
    /// `volume` 0..1.
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    /// Holds every voice where it is (the app is in the background); they count as still playing.
    virtual void SetPaused(bool paused) = 0;
};
