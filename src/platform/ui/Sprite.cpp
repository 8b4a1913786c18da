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

std::map<std::string, std::unique_ptr<Sprite>>& Table() {
    static std::map<std::string, std::unique_ptr<Sprite>> table;
    return table;
}

/// Top-down rows (as files store them) to bottom-up rows (as GL reads them).
std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    return flipped;
}

Sprite* LoadPng(const std::string& name) {
    const std::string root = TemplateLoader::assetsRoot();
    // Pictures the build makes (the icons, the ring skins') come after the assets folder's.
    const std::string built = (GameFolders::Resources() / "Sprites" / (name + ".png")).string();
    for (const std::string& path : {root + "/Sprites/" + name + ".png", root + "/" + name + ".png", built}) {
        if (!std::filesystem::exists(path)) continue;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        if (!PngImage::Read(path, width, height, rgba, error)) {
            spdlog::error("sprite \"{}\": {}", name, error);
            return nullptr;
        }
        return Sprite::Add(name, width, height, FlipRows(rgba, width, height));
    }
    return nullptr;
}

const bool loaderInstalled [[maybe_unused]] = (Sprite::InstallLoader(), true);

/// Premultiplied copy, so filtering between see-through and solid texels leaves no dark fringe.
std::vector<uint8_t> Premultiplied(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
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
        slot->width_ = width;
        slot->height_ = height;
        slot->pixels_ = std::move(rgba);
        slot->uploaded_ = false;
    }
    AssetDatabase::Add<Sprite>(name, slot.get());
    return slot.get();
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
    if (uploaded_) return texture_;
    uploaded_ = true;
    const std::vector<uint8_t> premultiplied = Premultiplied(pixels_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Every level down to 1x1, as glGenerateMipmap would make.
    UploadMipChain(GL_RGBA8, GL_RGBA, width_, height_, premultiplied, std::numeric_limits<int>::max());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}
