#pragma once
// Plays through the sound device with SDL2_mixer. Effects are chunks, each loaded on its first play
// and kept, and share the mixer's channels; each channel remembers which voice it plays, so a voice
// whose channel has since gone to another clip reads as finished. The music is the mixer's music
// stream, decoded as it plays: starting it reads only the file's headers, and a long loop is never
// held decoded in memory. A burst of effects never cuts the music off, since it uses no channel.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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

    bool StartMusic(uint32_t voice, const AudioClip& clip, float volume, bool loop);
    /// The channel playing `voice`, or -1.
    int ChannelOf(uint32_t voice) const;
    /// The voice is the music stream's.
    bool IsMusic(uint32_t voice) const { return voice != 0 && voice == musicVoice_; }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::vector<uint32_t> channelVoice_;
    /// The voice the music stream plays, 0 for none.
    uint32_t musicVoice_ = 0;
    bool subsystemStarted_ = false;
    bool deviceOpen_ = false;
    bool channelsFullLogged_ = false;
};
