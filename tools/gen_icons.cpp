// Build-time tool: paints every built-in icon (the coin, the key, the gear...) once, at the size the
// screens show them, into <output folder>/<name>.png, where the sprite loader finds them among the
// pictures the build makes. The paintings are the same every time, so no start paints them again.
//   gen_icons <output folder>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/ui/IconLibrary.h"

namespace {

/// The icons' side in pixels: the largest any screen draws them at.
constexpr int IconPixels = 256;

/// Writes the icon's bottom-up rows as a top-down PNG, straight alpha kept.
bool WriteIcon(const std::string& name, const std::filesystem::path& folder) {
    const std::vector<uint8_t> rgba = IconLibrary::Paint(name, IconPixels).value();
    const std::string path = (folder / (name + ".png")).string();
    if (!stbi_write_png(path.c_str(), IconPixels, IconPixels, 4, rgba.data(), IconPixels * 4)) {
        std::fprintf(stderr, "gen_icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_icons <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The paintings' rows run bottom-up, as GL reads them; files store them top-down.
    stbi_flip_vertically_on_write(1);
    for (const std::string& name : IconLibrary::Names())
        if (!WriteIcon(name, folder)) return 1;
    return 0;
}
