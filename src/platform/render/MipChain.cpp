/*
 * Makes a texture's smaller levels on the CPU and hands them to GL. UploadMipChain sends the given
 * pixels as level 0, then feeds each level back into HalveImage to get the next one.
 */
#include "platform/render/MipChain.h"

#include <GLES3/gl3.h>

#include <algorithm>

std::vector<uint8_t> HalveImage(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    std::vector<uint8_t> half(static_cast<size_t>(halfWidth) * halfHeight * channels);
    const auto at = [&](int x, int y, int c) {
        // Needed when a side is 1, where 2 * x + 1 would read past the only column.
        const int cx = std::min(x, width - 1);
        const int cy = std::min(y, height - 1);
        return static_cast<int>(pixels[(static_cast<size_t>(cy) * width + cx) * channels + c]);
    };
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before dividing by 4 rounds to nearest: a sum of 7 gives 2, not 1.
                half[(static_cast<size_t>(y) * halfWidth + x) * channels + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

void UploadMipChain(unsigned int internalFormat, unsigned int format, int width, int height,
                    const std::vector<uint8_t>& pixels, int maxLevel) {
    const int channels = format == GL_RED ? 1 : 4;
    // GL's default of 4 would expect each row padded to four bytes and skew a red image 3 pixels
    // wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> level = pixels;
    int last = 0;
    // An 8x2 image with maxLevel 2 gets levels of 4x1 and 2x1.
    while (last < maxLevel && (width > 1 || height > 1)) {
        level = HalveImage(level, width, height, channels);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++last;
        glTexImage2D(GL_TEXTURE_2D, last, static_cast<GLint>(internalFormat), width, height, 0, format,
                     GL_UNSIGNED_BYTE, level.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Without this a chain that ends before 1x1 counts as incomplete under mipmap filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
}
