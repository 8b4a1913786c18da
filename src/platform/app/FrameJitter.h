#pragma once
// Frame times drawn at random (--frame-jitter), from a generator of their own so that the game's random
// numbers stay as they would be: each frame lasts anywhere from a fast display's 1/144 s to a
// struggling phone's 1/20 s. A seeded run thus meets an uneven frame rate the same way every time,
// which lets a test check that play does not depend on it.

#include <cstdint>
#include <random>

class FrameJitter {
public:
    static constexpr float Shortest = 1.0f / 144.0f;
    static constexpr float Longest = 1.0f / 20.0f;

    explicit FrameJitter(uint32_t seed) : engine_(seed) {}
    /// The next frame's time, seconds.
    float Next();

private:
    std::mt19937 engine_;
};
