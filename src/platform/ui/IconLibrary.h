#pragma once
// The game's built-in icons, painted in code so that no binary art is needed: coin, key,
// heart, chest, lock, star in colour; play, gear, sound, vibrate and close in white, to be
// tinted by the Image's colour. Images name them as sprites ("sprite": "coin").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IconLibrary {
public:
    /// The icon's straight-alpha RGBA pixels (rows bottom-up) at `size` x `size`, or nothing for
    /// a name that is not an icon.
    static std::optional<std::vector<uint8_t>> Paint(std::string_view name, int size);
    static const std::vector<std::string>& Names();
};
