#pragma once
// PNG files as RGBA8 pixels in memory, rows top-down (as images are stored).

#include <cstdint>
#include <string>
#include <vector>

namespace PngImage {

/// Writes top-down RGBA8 pixels as an RGB PNG (alpha dropped: the screen is opaque).
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
           std::string& error);
/// Reads a PNG as top-down RGBA8; false + error if it can't.
bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace PngImage
