// Build-time tool: bakes the default font's signed-distance atlas (rasterising each glyph and its
// distance transform, the same every time) once, into the file Font::Default() reads at start.
//   gen_font_atlas <output file>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/Font.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_font_atlas <output file>\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::filesystem::create_directories(output.parent_path());
    std::string error;
    const std::unique_ptr<Font> font = Font::Load(Font::DefaultFacePath, error);
    if (!font || !font->WriteBaked(output.string(), error)) {
        std::fprintf(stderr, "gen_font_atlas: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
