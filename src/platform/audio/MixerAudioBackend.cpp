/*
 * Plays clips through SDL_mixer, with effects on a fixed set of channels and music on the separate
 * music stream. Open must succeed before Start, because it sizes the table that maps channels to
 * voices. Start loads a clip's file through a cache, plays it and records the voice; the other
 * calls look that voice up again and do nothing when it is no longer found.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace {

// Clamps first, so out-of-range volumes stay within the mixer's 0..128: 0.3 gives 38.4, rounded to
// 38, and 1.5 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// The sound of `clip`'s file from `cache`, loaded by `load` on its first play; a file that fails is
/// reported once and stays null.
template <class Sound>
Sound* Loaded(std::unordered_map<std::string, Sound*>& cache, const AudioClip& clip,
              Sound* (*load)(const char*)) {
    const std::string file = clip.file.string();
    // A cached null also returns here, so a broken file is neither read nor logged again.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    Sound* sound = load(file.c_str());
    if (!sound) spdlog::error("audio clip \"{}\": {}", clip.name, Mix_GetError());
    cache[file] = sound;
    return sound;
}

}  // namespace

// Playback stops before the sounds are freed, and they are freed while the mixer is still open.
// The two flags let a partly failed Open undo just what it started.
MixerAudioBackend::~MixerAudioBackend() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        for (auto& [file, stream] : music_) {
            if (stream) Mix_FreeMusic(stream);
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
    // Voice 0 marks a channel that has not been given a voice.
    channelVoice_.assign(kChannels, 0);
    return true;
}

bool MixerAudioBackend::Start(uint32_t voice, const AudioClip& clip, float volume, bool loop, bool music) {
    if (music) return StartMusic(voice, clip, volume, loop);
    Mix_Chunk* chunk = Loaded(chunks_, clip, Mix_LoadWAV);
    if (!chunk) return false;
    // Channel -1 asks for the first free channel; a loop count of -1 repeats endlessly and 0 plays
    // once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        if (!channelsFullLogged_) spdlog::warn("audio: every channel is busy; \"{}\" not played", clip.name);
        channelsFullLogged_ = true;
        return false;
    }
    // The volume can be set only now that the channel is known, and must be, since a channel keeps
    // the level of its previous clip.
    Mix_Volume(channel, MixerVolume(volume));
    // Overwriting the entry is what makes the channel's earlier voice read as finished.
    channelVoice_[static_cast<size_t>(channel)] = voice;
    spdlog::debug("audio: mixer channel {} plays \"{}\"{} at volume {}/{} (playing: {})", channel, clip.name,
                  loop ? " looping" : "", Mix_Volume(channel, -1), MIX_MAX_VOLUME, Mix_Playing(channel) != 0);
    return true;
}

bool MixerAudioBackend::StartMusic(uint32_t voice, const AudioClip& clip, float volume, bool loop) {
    Mix_Music* stream = Loaded(music_, clip, Mix_LoadMUS);
    if (!stream) return false;
    // The new music replaces whatever the stream played.
    musicVoice_ = 0;
    // With the voice already cleared, a failure here leaves no voice owning the stream.
    if (Mix_PlayMusic(stream, loop ? -1 : 0) != 0) {
        spdlog::error("audio clip \"{}\": {}", clip.name, Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    musicVoice_ = voice;
    spdlog::debug("audio: music stream plays \"{}\"{} at volume {}/{}", clip.name, loop ? " looping" : "",
                  Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    return true;
}

void MixerAudioBackend::Stop(uint32_t voice) {
    if (IsMusic(voice)) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
}

// The mixer counts a paused channel or stream as playing, so a pause does not end a voice.
bool MixerAudioBackend::IsPlaying(uint32_t voice) const {
    if (IsMusic(voice)) return Mix_PlayingMusic() != 0;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(uint32_t voice, float volume) {
    if (IsMusic(voice)) {
        Mix_VolumeMusic(MixerVolume(volume));
        return;
    }
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// A voice stays in the table after its clip ends, so a channel found here may be idle. Zero is
// refused first because it would match an unused channel.
int MixerAudioBackend::ChannelOf(uint32_t voice) const {
    if (voice == 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}
