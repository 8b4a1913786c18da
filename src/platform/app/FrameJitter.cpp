#include "platform/app/FrameJitter.h"

float FrameJitter::Next() {
    // 24 bits of the generator's word as a share in [0, 1): the same times with every standard library.
    const float share = static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    return Shortest + (Longest - Shortest) * share;
}
