#pragma once
// A named picture for Images: straight-alpha RGBA pixels kept in memory and uploaded as a
// mipmapped, premultiplied GL texture the first time it is drawn in a context. Designer
// data names sprites ("sprite": "coin"); the loader finds a name as a PNG under the assets folder
// (Sprites/<name>.png or <name>.png), then among the pictures the build makes, the icons painted
// from IconLibrary and the ring skins' (Resources/Sprites/<name>.png, see GameFolders).
// Sprites live for the program; replacing one keeps its address, so Images stay valid.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// Adds a sprite made in code (rows bottom-up, straight alpha), or replaces the pixels of the
    /// one of that name.
    static Sprite* Add(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    /// The named sprite through the AssetDatabase (loading it on first use), or null.
    static Sprite* Find(const std::string& name);
    /// Installs the loader in the AssetDatabase; done at start, again after AssetDatabase::Clear.
    static void InstallLoader();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// RGBA8, rows bottom-up, straight alpha.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// The GL texture in the current context, uploaded on first use; needs a current context.
    unsigned int Texture() const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    mutable unsigned int texture_ = 0;
    /// The context generation texture_ belongs to; none yet.
    mutable unsigned int textureGeneration_ = ~0u;
    mutable bool uploaded_ = false;
};
