/*
 * Keeps named pictures in one table and turns them into GL textures on demand. For a picture from
 * a file, LoadPng registers only its name, size and path; the pixels are read when pixels() or
 * Texture first needs them, and dropped again after the upload. Pictures added from memory have no
 * file to go back to, so they keep their pixels for a later GL context. Rows are held bottom-up
 * with straight alpha, and premultiplied only in the copy that is uploaded.
 */
#include "platform/ui/Sprite.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>

#include "platform/data/AssetDatabase.h"
#include "platform/data/GameFolders.h"
#include "platform/data/PngImage.h"
#include "platform/data/TemplateLoader.h"
#include "platform/render/GlContext.h"
#include "platform/render/MipChain.h"

namespace {

// A function-local static is built on first use, so the table is ready even for calls made during
// static initialisation.
std::map<std::string, std::unique_ptr<Sprite>>& Table() {
    static std::map<std::string, std::unique_ptr<Sprite>> table;
    return table;
}

/// Top-down rows (as files store them) to bottom-up rows (as GL reads them).
std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 lands in row 2 and row 1 stays in place.
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    return flipped;
}

Sprite* LoadPng(const std::string& name) {
    const std::string root = TemplateLoader::assetsRoot();
    // Pictures the build makes (the icons, the ring skins') come after the assets folder's.
    const std::string built = (GameFolders::Resources() / "Sprites" / (name + ".png")).string();
    // The first path that exists decides the result: if that file fails to load, the later ones
    // are not tried and the caller gets null.
    for (const std::string& path : {root + "/Sprites/" + name + ".png", root + "/" + name + ".png", built}) {
        if (!std::filesystem::exists(path)) continue;
        std::string error;
        Sprite* sprite = Sprite::AddFile(name, path, error);
        if (!sprite) spdlog::error("sprite \"{}\": {}", name, error);
        return sprite;
    }
    return nullptr;
}

// The comma expression exists for its side effect: it installs the loader during static
// initialisation.
const bool loaderInstalled [[maybe_unused]] = (Sprite::InstallLoader(), true);

/// Premultiplied copy, so filtering between see-through and solid texels leaves no dark fringe.
std::vector<uint8_t> Premultiplied(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 before dividing rounds to the nearest value: colour 100 with alpha 4 gives
        // 527 / 255 = 2, where plain division would give 1.
        for (size_t k = 0; k < 3; ++k)
            out[i + k] = static_cast<uint8_t>((rgba[i + k] * a + 127) / 255);
        out[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Sprite* Sprite::Add(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    auto& slot = Table()[name];
    if (!slot) {
        slot = std::make_unique<Sprite>(name, width, height, std::move(rgba));
    } else {
        // An existing sprite is refilled in place, so pointers to it stay valid. Clearing
        // uploaded_ makes Texture send the new pixels, and clearing file_ stops the old file from
        // being read in their place.
        slot->width_ = width;
        slot->height_ = height;
        slot->pixels_ = std::move(rgba);
        slot->uploaded_ = false;
        slot->file_.clear();
    }
    AssetDatabase::Add<Sprite>(name, slot.get());
    return slot.get();
}

Sprite* Sprite::AddFile(const std::string& name, const std::string& path, std::string& error) {
    int width = 0, height = 0;
    // Only the size is read here. On failure the table is left untouched, so an earlier sprite of
    // the same name survives.
    if (!PngImage::ReadSize(path, width, height, error)) return nullptr;
    Sprite* sprite = Add(name, width, height, {});
    // Must follow Add, which clears the path when it reuses a sprite.
    sprite->file_ = path;
    return sprite;
}

// The reference is to the member itself, which Texture empties after uploading a picture from a
// file, so it should not be held across that call.
const std::vector<uint8_t>& Sprite::pixels() const {
    if (pixels_.empty() && !file_.empty()) ReadPixels();
    return pixels_;
}

void Sprite::ReadPixels() const {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    // The size was fixed in AddFile and the upload uses it, so pixels of any other size are
    // refused.
    if (PngImage::Read(file_, width, height, rgba, error) && width == width_ && height == height_) {
        pixels_ = FlipRows(rgba, width, height);
        return;
    }
    if (error.empty()) error = "image " + file_ + ": changed size since it was first read";
    // Shown see-through rather than not at all, and not read again every frame.
    spdlog::error("sprite \"{}\": {}", name_, error);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // Without a path, Texture also keeps the see-through pixels instead of dropping them after the
    // upload.
    file_.clear();
}

Sprite* Sprite::Find(const std::string& name) {
    return AssetDatabase::Find<Sprite>(name);
}

void Sprite::InstallLoader() {
    AssetDatabase::SetLoader<Sprite>(LoadPng);
}

unsigned int Sprite::Texture() const {
    // A texture name from an earlier context died with it.
    if (textureGeneration_ != GlContext::Generation()) {
        glGenTextures(1, &texture_);
        textureGeneration_ = GlContext::Generation();
        uploaded_ = false;
    }
    // A cached return binds nothing; only the upload below binds the texture, so callers cannot
    // count on it being bound.
    if (uploaded_) return texture_;
    uploaded_ = true;
    const std::vector<uint8_t> premultiplied = Premultiplied(pixels());
    // A picture from a file is read again if a later context needs it; the driver has its copy.
    if (!file_.empty()) std::vector<uint8_t>().swap(pixels_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Every level down to 1x1, as glGenerateMipmap would make.
    UploadMipChain(GL_RGBA8, GL_RGBA, width_, height_, premultiplied, std::numeric_limits<int>::max());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}
