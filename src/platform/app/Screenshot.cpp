/*
 * Copies the finished picture out of GL and turns it the right way up for an image file.
 */
#include "platform/app/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "platform/data/PngImage.h"

std::vector<uint8_t> Screenshot::ReadBackBuffer(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // A zero width or height ends here, before any GL state is touched.
    if (pixels.empty()) return pixels;
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // 4 is GL's initial alignment; unlike the framebuffer binding, the earlier value is not
    // queried.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    // GL rows start at the bottom; images start at the top.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in, and an odd middle row stays put: with height 5, rows 0 and 4
    // then 1 and 3 trade places.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = pixels.data() + static_cast<size_t>(y) * stride;
        uint8_t* bottom = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    return pixels;
}

bool Screenshot::SaveBackBuffer(const std::string& path, int width, int height, std::string& error) {
    return PngImage::Write(path, width, height, ReadBackBuffer(width, height), error);
}
