#pragma once
// Reading the GL back buffer into memory and saving it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace Screenshot {

/// RGBA8 pixels of the default framebuffer, rows top-down (as images are stored).
std::vector<uint8_t> ReadBackBuffer(int width, int height);
/// ReadBackBuffer + PngImage::Write.
bool SaveBackBuffer(const std::string& path, int width, int height, std::string& error);

}  // namespace Screenshot
