#include "platform/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioBackend::~MixerAudioBackend() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    subsystemStarted_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        return false;
    }
    deviceOpen_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
    channelVoice_.assign(kChannels, 0);
    return true;
}

bool MixerAudioBackend::Start(uint32_t voice, const AudioClip& clip, float volume, bool loop, bool music) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    if (music) Mix_HaltChannel(kMusicChannel);
    const int channel = Mix_PlayChannel(music ? kMusicChannel : -1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        if (!channelsFullLogged_) spdlog::warn("audio: every channel is busy; \"{}\" not played", clip.name);
        channelsFullLogged_ = true;
        return false;
    }
    Mix_Volume(channel, MixerVolume(volume));
    channelVoice_[static_cast<size_t>(channel)] = voice;
    spdlog::debug("audio: mixer channel {} plays \"{}\"{} at volume {}/{} (playing: {})", channel, clip.name,
                  loop ? " looping" : "", Mix_Volume(channel, -1), MIX_MAX_VOLUME, Mix_Playing(channel) != 0);
    return true;
}

void MixerAudioBackend::Stop(uint32_t voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
}

bool MixerAudioBackend::IsPlaying(uint32_t voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(uint32_t voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::string file = clip.file.string();
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        spdlog::error("audio clip \"{}\": {}", clip.name, Mix_GetError());
    }
    chunks_[file] = chunk;
    return chunk;
}

int MixerAudioBackend::ChannelOf(uint32_t voice) const {
    if (voice == 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}
