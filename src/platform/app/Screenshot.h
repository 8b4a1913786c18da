#pragma once
// Reading the GL back buffer into memory and writing it as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace Screenshot {

/// RGBA8 pixels of the default framebuffer, rows top-down (as images are stored).
std::vector<uint8_t> ReadBackBuffer(int width, int height);
/// Writes top-down RGBA8 pixels as an RGB PNG (alpha dropped: the screen is opaque).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);
/// ReadBackBuffer + WritePng.
bool SaveBackBuffer(const std::string& path, int width, int height, std::string& error);
/// Reads a PNG as top-down RGBA8; false + error if it can't.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

}  // namespace Screenshot
