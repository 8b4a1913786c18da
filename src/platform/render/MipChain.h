#pragma once
// Uploads a texture with its mipmap levels filtered on the CPU. glGenerateMipmap draws each level
// on the GPU, which on a software renderer compiles a blit program the first time it runs: tens
// of milliseconds at start-up for a few kilobytes of pixels. A 2x2 box filter here costs well
// under a millisecond for the font atlas and the icons.

#include <cstdint>
#include <vector>

/// Level `level + 1` of a `width` x `height` image of `channels` bytes per pixel: each pixel is
/// the mean of the 2x2 block under it (the last row or column repeats on odd sizes).
std::vector<uint8_t> HalveImage(const std::vector<uint8_t>& pixels, int width, int height, int channels);

/// Uploads `pixels` (tightly packed, rows bottom-up) as level 0 of the texture bound to
/// GL_TEXTURE_2D, then levels 1 .. `maxLevel` (or down to 1x1, if sooner), and sets the
/// texture's GL_TEXTURE_MAX_LEVEL to the last level made. `format` is GL_RED or GL_RGBA, with
/// `internalFormat` GL_R8 or GL_RGBA8.
void UploadMipChain(unsigned int internalFormat, unsigned int format, int width, int height,
                    const std::vector<uint8_t>& pixels, int maxLevel);
