#pragma once
// Icons painted in code, so that no binary art is needed. Each icon is a function that paints
// it with an IconPainter; the file that paints it registers it by name at start-up, and Images
// name it as a sprite ("sprite": "coin").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IconPainter;

class IconLibrary {
public:
    using Painting = void (*)(IconPainter&);

    /// Adds the icon `name`; meant for a static initialiser in the painting's own file.
    /// Returns true so that it can initialise a flag.
    static bool Register(std::string name, Painting paint);
    /// The icon's straight-alpha RGBA pixels (rows bottom-up) at `size` x `size`, or nothing for
    /// a name that is not an icon.
    static std::optional<std::vector<uint8_t>> Paint(std::string_view name, int size);
    /// The registered names, in alphabetical order.
    static std::vector<std::string> Names();
};
