#pragma once
// Plays through the sound device with SDL2_mixer: every clip is a chunk loaded on its first play
// and kept; effects share the mixer's channels, and channel 0 is kept aside for the music, so a burst
// of effects never cuts the music off. Each channel remembers which voice it plays, so a voice whose
// channel has since gone to another clip reads as finished.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() = default;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
    /// Halts every channel, frees the chunks and closes the device.
    ~MixerAudioBackend() override;

    /// Opens the default device (44.1 kHz stereo); false with `error` when there is none.
    bool Open(std::string& error);

    bool Start(uint32_t voice, const AudioClip& clip, float volume, bool loop, bool music) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;
    void SetPaused(bool paused) override;

private:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 0;

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// The channel playing `voice`, or -1.
    int ChannelOf(uint32_t voice) const;

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint32_t> channelVoice_;
    bool subsystemStarted_ = false;
    bool deviceOpen_ = false;
    bool channelsFullLogged_ = false;
};
