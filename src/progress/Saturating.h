#pragma once
// Sums and products of the economy's counters (coins, prices, unlock counts, levels, rewards),
// computed wide and held at the ends of int's range instead of wrapping.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr int SaturatingCast(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// The whole number nearest `value` within int's range; not a number gives 0.
inline int SaturatingCast(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(
        std::clamp<double>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline constexpr int SaturatingAdd(int a, int b) {
    return SaturatingCast(static_cast<std::int64_t>(a) + b);
}

inline constexpr int SaturatingMultiply(int a, int b) {
    return SaturatingCast(static_cast<std::int64_t>(a) * b);
}
