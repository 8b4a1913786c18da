/*
 * Simulates playback by storing an end time for each voice and comparing it with a clock that
 * stands still during a pause.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

bool SilentAudioBackend::Start(uint32_t voice, const AudioClip& clip, float, bool loop, bool) {
    // Finished voices are dropped here, so the map does not grow with every clip played.
    ForgetFinished();
    ends_[voice] = loop ? std::numeric_limits<double>::infinity() : Now() + clip.length;
    return true;
}

void SilentAudioBackend::Stop(uint32_t voice) {
    ends_.erase(voice);
}

bool SilentAudioBackend::IsPlaying(uint32_t voice) const {
    const auto it = ends_.find(voice);
    return it != ends_.end() && Now() < it->second;
}

void SilentAudioBackend::SetPaused(bool paused) {
    // A repeated call must change nothing: a second pause would otherwise move the moment the
    // clock froze.
    if (paused == (pausedAt_ >= 0.0)) return;
    if (paused) {
        pausedAt_ = Time::unscaledTime;
    } else {
        pausedTotal_ += Time::unscaledTime - pausedAt_;
        pausedAt_ = -1.0;
    }
}

// Paused at 10 and resumed at 15, the clock reads 11 at time 16.
double SilentAudioBackend::Now() const {
    return (pausedAt_ >= 0.0 ? pausedAt_ : Time::unscaledTime) - pausedTotal_;
}

void SilentAudioBackend::ForgetFinished() {
    const double now = Now();
    std::erase_if(ends_, [now](const auto& entry) { return now >= entry.second; });
}
