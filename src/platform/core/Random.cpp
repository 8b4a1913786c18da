/*
 * Takes all draws from one shared generator, so the seed and the order of calls together decide
 * each result.
 */
#include "platform/core/Random.h"

#include <random>

#include "platform/core/EngineContext.h"

namespace {

/// The engine context's part behind Random: one stream for the whole game.
struct RandomState {
    std::mt19937 engine{5489u};
};

std::mt19937& Engine() {
    static std::mt19937& engine = EngineContext::Part<RandomState>().engine;
    return engine;
}

// 24 random bits as a float in [0, 1).
float Unit() {
    return static_cast<float>(Engine()() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    if (max == min) return min;
    // Held in 64 bits, as max - min can overflow an int. For Range(0, -150) the span is -150, draw
    // is 0..149 and the result 0 down to -149.
    const int64_t span = static_cast<int64_t>(max) - min;
    const auto draw = static_cast<int64_t>(Engine()() % static_cast<uint64_t>(span < 0 ? -span : span));
    return static_cast<int>(span > 0 ? min + draw : min - draw);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

float Random::value() {
    return static_cast<float>(Engine()() >> 8) * (1.0f / 16777215.0f);
}

Vector2 Random::insideUnitCircle() {
    // Points in the square's corners are drawn again, so the generator advances by a varying
    // amount.
    while (true) {
        Vector2 p{Unit() * 2.0f - 1.0f, Unit() * 2.0f - 1.0f};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
