/*
 * Checks the icon set through the same lookup the game uses: the loader is installed, then sprites
 * are found by name and their raw pixels read. One test judges each icon's shape from its alpha,
 * one samples the coin's colours and re-adds a sprite made in code, and one compares the loaded
 * pictures with freshly painted ones.
 */
#include <gtest/gtest.h>

#include "platform/data/AssetDatabase.h"
#include "platform/ui/IconLibrary.h"
#include "platform/ui/Sprite.h"

namespace {

/// Straight-alpha RGBA of one pixel, rows bottom-up.
const uint8_t* PixelAt(const Sprite& sprite, int x, int y) {
    return &sprite.pixels()[(static_cast<size_t>(y) * sprite.width() + x) * 4];
}

TEST(Icons, EveryIconIsASpriteByNameWithAnOpaqueMiddleAndClearCorners) {
    Sprite::InstallLoader();
    ASSERT_GE(IconLibrary::Names().size(), 7u);
    for (const std::string& name : IconLibrary::Names()) {
        const Sprite* sprite = Sprite::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_EQ(sprite->pixels().size(), static_cast<size_t>(sprite->width() * sprite->height() * 4))
            << name;
        int opaque = 0;
        // Only the middle half each way is counted, against a fortieth of the whole picture: at 64
        // x 64 that is more than 102 of the 1024 pixels looked at.
        for (int y = sprite->height() / 4; y < sprite->height() * 3 / 4; ++y) {
            for (int x = sprite->width() / 4; x < sprite->width() * 3 / 4; ++x)
                opaque += PixelAt(*sprite, x, y)[3] > 200;
        }
        EXPECT_GT(opaque, sprite->width() * sprite->height() / 40) << name;
        EXPECT_EQ(PixelAt(*sprite, 0, 0)[3], 0) << name;
        EXPECT_EQ(PixelAt(*sprite, sprite->width() - 1, sprite->height() - 1)[3], 0) << name;
    }
    EXPECT_EQ(Sprite::Find("no-such-picture"), nullptr);
}

TEST(Icons, CoinIsGoldAtItsCentreAndSpritesMadeInCodeKeepTheirAddress) {
    Sprite::InstallLoader();
    const Sprite* coin = Sprite::Find("coin");
    ASSERT_NE(coin, nullptr);
    // Between the rim and the star: red and green high, blue low.
    const uint8_t* face = PixelAt(*coin, coin->width() / 2, coin->height() * 5 / 16);
    EXPECT_GT(face[0], 200);
    EXPECT_GT(face[1], 140);
    EXPECT_LT(face[2], 120);

    Sprite* made = Sprite::Add("test-swatch", 1, 1, {255, 0, 0, 255});
    // Adding under a taken name refills the existing sprite, so pointers already held stay valid
    // and see the new size.
    EXPECT_EQ(Sprite::Add("test-swatch", 2, 1, {0, 255, 0, 255, 0, 0, 255, 255}), made);
    EXPECT_EQ(Sprite::Find("test-swatch"), made);
    EXPECT_EQ(made->width(), 2);
}

TEST(Icons, EveryIconLoadsAsTheBuildPaintedIt) {
    AssetDatabase::Clear();
    Sprite::InstallLoader();
    for (const std::string& name : IconLibrary::Names()) {
        const Sprite* sprite = Sprite::Find(name);
        ASSERT_NE(sprite, nullptr) << name << ": not among the pictures the build makes";
        // Painted at the loaded sprite's own width, since the bytes must match exactly.
        EXPECT_EQ(sprite->pixels(), IconLibrary::Paint(name, sprite->width()).value()) << name;
    }
}

}  // namespace
