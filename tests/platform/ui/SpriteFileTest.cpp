/*
 * Checks sprites loaded from PNG files: the size is known as soon as the file is added, while the
 * pixels are read when asked for and come with the bottom row first. PngFolder makes the pictures
 * in a temp folder and removes it when each test ends, so both tests can use the same path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/PngImage.h"
#include "platform/ui/Sprite.h"

namespace {

struct PngFolder {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ringroll-sprite-file-test";
    PngFolder() { std::filesystem::create_directories(dir); }
    ~PngFolder() { std::filesystem::remove_all(dir); }

    /// A 2x3 PNG whose top row is red and the rest blue (PngImage writes it opaque).
    std::string Write(const std::string& name) const {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
                rgba.insert(rgba.end(), {static_cast<uint8_t>(y == 0 ? 255 : 0), 0,
                                         static_cast<uint8_t>(y == 0 ? 0 : 255), 255});
        const std::string path = (dir / name).string();
        std::string error;
        EXPECT_TRUE(PngImage::Write(path, 2, 3, rgba, error)) << error;
        return path;
    }
};

TEST(SpriteFile, ASpriteFromAFileHasItsSizeAtOnceAndItsPixelsBottomUpWhenAsked) {
    PngFolder folder;
    std::string error;
    const Sprite* sprite = Sprite::AddFile("test-file-sprite", folder.Write("a.png"), error);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->width(), 2);
    EXPECT_EQ(sprite->height(), 3);
    const std::vector<uint8_t>& pixels = sprite->pixels();
    ASSERT_EQ(pixels.size(), 2u * 3u * 4u);
    EXPECT_EQ(pixels[0], 0) << "the bottom row is blue";
    EXPECT_EQ(pixels[2], 255);
    // Two rows of 2 pixels at 4 bytes each come first, so byte 16 is the red channel of the top
    // row.
    EXPECT_EQ(pixels[2 * 2 * 4], 255) << "the top row, last in memory, is red";
}

TEST(SpriteFile, AFileThatIsNoPictureOrGoesBadIsRefusedOrShownSeeThroughWithoutACrash) {
    PngFolder folder;
    std::string error;
    const std::string garbage = (folder.dir / "garbage.png").string();
    std::ofstream(garbage) << "not a picture";
    EXPECT_EQ(Sprite::AddFile("test-garbage-sprite", garbage, error), nullptr);
    EXPECT_NE(error.find(garbage), std::string::npos) << error;

    const std::string path = folder.Write("b.png");
    error.clear();
    const Sprite* sprite = Sprite::AddFile("test-spoilt-sprite", path, error);
    ASSERT_NE(sprite, nullptr) << error;
    // The sprite has been measured but its pixels not yet asked for, so the file must be spoilt
    // exactly here. pixels() then finds no picture and returns 2 * 3 * 4 = 24 zero bytes: the
    // measured size, fully transparent.
    std::ofstream(path, std::ios::trunc) << "spoilt after it was measured";
    const std::vector<uint8_t>& pixels = sprite->pixels();
    EXPECT_EQ(pixels, std::vector<uint8_t>(2u * 3u * 4u, 0));
}

}  // namespace
