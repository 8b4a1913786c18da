#pragma once
// A named picture for Images: straight-alpha RGBA pixels, uploaded as a mipmapped, premultiplied
// GL texture the first time it is drawn in a context. A picture from a file is only measured when
// it is loaded and its pixels are read when it is first drawn, so a run that draws nothing reads
// none. Designer data names sprites ("sprite": "coin"); the loader finds a name as a PNG under the
// assets folder (Sprites/<name>.png or <name>.png), then among the pictures the build makes, the
// icons painted from IconLibrary and the ring skins' (Resources/Sprites/<name>.png, see GameFolders).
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
    /// Adds the picture of a PNG file, or replaces the one of that name: its size is read now, its
    /// pixels when first drawn or asked for. Null (and `error` set) if the file is not a PNG.
    static Sprite* AddFile(const std::string& name, const std::string& path, std::string& error);
    /// The named sprite through the AssetDatabase (loading it on first use), or null.
    static Sprite* Find(const std::string& name);
    /// Installs the loader in the AssetDatabase; done at start, again after AssetDatabase::Clear.
    static void InstallLoader();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// RGBA8, rows bottom-up, straight alpha; read from the sprite's file if it has one and they
    /// are not in memory (a file that has gone bad since gives see-through pixels and one error line).
    const std::vector<uint8_t>& pixels() const;

    /// The GL texture in the current context, uploaded on first use; needs a current context.
    unsigned int Texture() const;

private:
    std::string name_;
    int width_;
    int height_;
    void ReadPixels() const;

    // Pixels made in code stay in memory; a file's are read when needed and let go once uploaded.
    mutable std::vector<uint8_t> pixels_;
    mutable std::string file_;
    mutable unsigned int texture_ = 0;
    /// The context generation texture_ belongs to; none yet.
    mutable unsigned int textureGeneration_ = ~0u;
    mutable bool uploaded_ = false;
};
