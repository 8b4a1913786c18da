#pragma once
// The game's sound output: voices (playing clips) on the device, or on a silent backend that plays
// nothing but keeps the same state (headless runs, tests). A voice is a number handed out by Play;
// 0 is no voice. One music voice plays at a time. Main thread only.
//
// Start-up: AudioSystem::Open(silent) once (it also lets designer data and Resources load clips by
// name); SetPaused(true/false) when the app goes to the background and back; Close() at exit.

#include <cstdint>
#include <deque>
#include <string>

class AudioClip;

/// One Play, Stop or volume change as AudioSystem saw it, kept for tests.
struct AudioCall {
    enum class Kind { Play, Stop, Volume };
    Kind kind = Kind::Play;
    uint32_t voice = 0;
    /// The clip's name ("Sound/Coin"); empty for a stop or a volume change.
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool music = false;
};

class AudioSystem {
public:
    /// The most recent calls kept by calls().
    static constexpr std::size_t kKeptCalls = 256;

    /// Opens the sound device, or the silent backend when `silent`; a device that will not open is
    /// logged and replaced by the silent backend. True when sound really plays. Reopening closes first.
    static bool Open(bool silent);
    /// Stops every voice, closes the device and unmutes. Playing afterwards uses a fresh silent backend.
    static void Close();
    static bool IsSilent();

    /// Starts `clip`; the new voice, or 0 when it could not play. A music clip stops the previous one.
    static uint32_t Play(const AudioClip& clip, float volume, bool loop, bool music);
    static void Stop(uint32_t voice);
    static bool IsPlaying(uint32_t voice);
    static void SetVolume(uint32_t voice, float volume);
    static void SetPaused(bool paused);
    /// While muted every voice that starts or changes volume sounds at volume 0 (--mute sets it
    /// before anything plays); the calls record the volume the device was given.
    static void SetMuted(bool muted);
    static bool IsMuted();

    /// The last kKeptCalls calls, oldest first.
    static const std::deque<AudioCall>& calls();
    static void ClearCalls();
};
