#pragma once
// PNG files as RGBA8 pixels in memory, rows top-down (as images are stored), and single-channel
// PNGs encoded in memory (for data files that carry a picture among other fields).

#include <cstdint>
#include <string>
#include <vector>

namespace PngImage {

/// Writes top-down RGBA8 pixels as an RGB PNG (alpha dropped: the screen is opaque).
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
           std::string& error);
/// Reads a PNG's width and height from its header alone; false + error if it can't.
bool ReadSize(const std::string& path, int& width, int& height, std::string& error);
/// Reads a PNG as top-down RGBA8; false + error if it can't.
bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

/// Encodes top-down single-channel pixels as a greyscale PNG into `png`.
bool EncodeGrey(int width, int height, const std::vector<uint8_t>& grey, std::vector<uint8_t>& png);
/// Decodes a PNG held in memory as top-down single-channel pixels; false + error if it can't.
bool DecodeGrey(const uint8_t* png, size_t size, int& width, int& height, std::vector<uint8_t>& grey,
                std::string& error);

}  // namespace PngImage
