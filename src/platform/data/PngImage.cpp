/*
 * Moves pixels between byte vectors and PNG data through the stb libraries, whose implementations
 * are compiled here. Outside the browser, stb's writer packs through zlib instead of its own
 * deflate. Sizes are checked before stb gets a pointer, as it cannot know how long a vector is.
 * What stb decodes is copied into the caller's vector and its buffer freed at once, so no stb
 * memory leaves these functions.
 */
#include "platform/data/PngImage.h"

#include <cstring>
#include <limits>

#ifndef __EMSCRIPTEN__
#include <zlib.h>

#include <cstdlib>

namespace {

/// zlib's best deflate for stb's PNG writer, whose own packs the pictures the build ships a third
/// larger; the result is malloc'd, as stb frees it. The browser build writes only screenshots.
unsigned char* ZlibCompress(unsigned char* data, int size, int* packedSize, int /*quality*/) {
    // The worst-case packed size, so compress2 cannot run out of room; the call then replaces it
    // with the size really used.
    uLongf capacity = compressBound(static_cast<uLong>(size));
    auto* packed = static_cast<unsigned char*>(std::malloc(capacity));
    if (packed && compress2(packed, &capacity, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) == Z_OK) {
        *packedSize = static_cast<int>(capacity);
        return packed;
    }
    // Reached with null when malloc failed, which free accepts; the null result makes stb's writer
    // fail.
    std::free(packed);
    return nullptr;
}

}  // namespace

// Has to be defined before stb_image_write.h is included below, or stb falls back to its own
// compressor.
#define STBIW_ZLIB_COMPRESS ZlibCompress
#endif

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

bool PngImage::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                     std::string& error) {
    // The cast makes the product size_t, where int could overflow. A 2x2 picture needs 16 bytes;
    // extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "screenshot " + path + ": no pixels to write";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Pixel 2, for example, goes from bytes 8-10 to bytes 6-8, and its alpha at byte 11 is
    // skipped.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
        std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "screenshot " + path + ": cannot write the file";
        return false;
    }
    return true;
}

bool PngImage::ReadSize(const std::string& path, int& width, int& height, std::string& error) {
    int channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels)) {
        error = "image " + path + ": " + stbi_failure_reason();
        return false;
    }
    return true;
}

bool PngImage::Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                    std::string& error) {
    int channels = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; `channels` only
    // receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = "image " + path + ": " + stbi_failure_reason();
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

bool PngImage::EncodeGrey(int width, int height, const std::vector<uint8_t>& grey,
                          std::vector<uint8_t>& png) {
    // Refused before the clear, so `png` keeps its old content when the input is too short.
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height) return false;
    png.clear();
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through the context argument.
    auto append = [](void* out, void* bytes, int size) {
        auto* target = static_cast<std::vector<uint8_t>*>(out);
        target->insert(target->end(), static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    };
    return stbi_write_png_to_func(append, &png, width, height, 1, grey.data(), width) != 0;
}

bool PngImage::DecodeGrey(const uint8_t* png, size_t size, int& width, int& height,
                          std::vector<uint8_t>& grey, std::string& error) {
    int channels = 0;
    // stb takes the length as an int, so data too long for one counts as a failed decode instead
    // of being passed with a wrapped length.
    unsigned char* data =
        size > static_cast<size_t>(std::numeric_limits<int>::max())
            ? nullptr
            : stbi_load_from_memory(png, static_cast<int>(size), &width, &height, &channels, 1);
    if (!data) {
        // stb may have no reason to give, as when the size check kept it from running, and a
        // std::string must not be assigned null.
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    grey.assign(data, data + static_cast<size_t>(width) * height);
    stbi_image_free(data);
    return true;
}
