#pragma once
// Plays nothing, for headless runs and tests: a voice lasts its clip's length in real (unscaled)
// game time, so isPlaying and the end of a clip behave as with a device, deterministically.

#include <unordered_map>

#include "platform/audio/AudioBackend.h"

class SilentAudioBackend : public AudioBackend {
public:
    bool Start(uint32_t voice, const AudioClip& clip, float volume, bool loop, bool music) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t, float) override {}
    void SetPaused(bool paused) override;

private:
    /// Playing time: the game's real time less the time spent paused.
    double Now() const;
    void ForgetFinished();

    /// When each voice ends, in playing time; looping voices never end.
    std::unordered_map<uint32_t, double> ends_;
    double pausedTotal_ = 0.0;
    double pausedAt_ = -1.0;
};
