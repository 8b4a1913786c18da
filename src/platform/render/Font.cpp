#include "platform/render/Font.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>

#include "platform/core/EngineContext.h"
#include "platform/render/GlContext.h"
#include "platform/render/MipChain.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Em size the atlas is rasterised at; larger text is magnified, smaller text uses mipmaps.
constexpr float BakedSize = 64.0f;
// Gap around each glyph so mip levels don't bleed neighbours into each other.
constexpr int GlyphPadding = 4;
constexpr int MaxMipLevel = 3;

struct CodepointRange {
    uint32_t first, last;
};

// ASCII, Latin-1 and the symbols the game's texts use (dashes, quotes, bullets, arrows, stars...).
constexpr CodepointRange BakedRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022},
    {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x221E, 0x221E}, {0x25B6, 0x25B6},
    {0x2605, 0x2606}, {0x2665, 0x2665}, {0x2713, 0x2714}, {0x2716, 0x2716},
};

/// Decodes the next UTF-8 code point from `text` at `i` and advances `i`; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t cont = byte(i + k);
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

Font* Font::Default() {
    static std::unique_ptr<Font> font = [] {
        std::string error;
        std::unique_ptr<Font> loaded = Load(DefaultFontPath, error);
        if (!loaded) {
            spdlog::error("{}; text will not show", error);
            loaded.reset(new Font());
        }
        return loaded;
    }();
    return font.get();
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "font " + path + ": cannot open";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "font " + path + ": not a TrueType font";
        return nullptr;
    }

    std::unique_ptr<Font> font(new Font());
    font->bakedSize_ = BakedSize;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, BakedSize);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = ascent * scale;
    font->descent_ = -descent * scale;
    font->lineGap_ = lineGap * scale;

    std::vector<int> codepoints;
    for (const CodepointRange& range : BakedRanges)
        for (uint32_t cp = range.first; cp <= range.last; ++cp)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0 || cp == ' ')
                codepoints.push_back(static_cast<int>(cp));
    std::vector<stbtt_packedchar> packed(codepoints.size());

    bool fitted = false;
    for (int size = 1024; size <= 4096 && !fitted; size *= 2) {
        font->atlasSize_ = size;
        font->atlas_.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, font->atlas_.data(), size, size, 0, GlyphPadding, nullptr)) break;
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(BakedSize);
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        fitted = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!fitted) {
        error = "font " + path + ": glyphs do not fit a 4096 px atlas";
        return nullptr;
    }

    float inv = 1.0f / static_cast<float>(font->atlasSize_);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& pc = packed[i];
        // stb lays glyphs out y-down from the baseline; quads here are y-up.
        font->glyphs_[static_cast<uint32_t>(codepoints[i])] =
            Glyph{pc.xoff,     -pc.yoff2,   pc.xoff2,    -pc.yoff,   pc.x0 * inv,
                  pc.y1 * inv, pc.x1 * inv, pc.y0 * inv, pc.xadvance};
    }
    for (int left = 0x20; left <= 0x7E; ++left) {
        for (int right = 0x20; right <= 0x7E; ++right) {
            int kern = stbtt_GetCodepointKernAdvance(&info, left, right);
            if (kern != 0)
                font->kerning_[(static_cast<uint64_t>(left) << 32) | static_cast<uint64_t>(right)] =
                    kern * scale;
        }
    }
    return font;
}

Font::~Font() {
    if (texture_ != 0 && GlContext::IsCurrent() && textureGeneration_ == GlContext::Generation())
        glDeleteTextures(1, &texture_);
}

const Font::Glyph& Font::GlyphFor(uint32_t codepoint) const {
    static const Glyph none{};
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? it->second : none;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    auto it = kerning_.find((static_cast<uint64_t>(left) << 32) | right);
    return it != kerning_.end() ? it->second : 0.0f;
}

std::vector<Font::GlyphQuad> Font::Layout(std::string_view utf8, float size, Vector2* extent) const {
    std::vector<GlyphQuad> quads;
    quads.reserve(utf8.size());
    float k = bakedSize_ > 0.0f ? size / bakedSize_ : 0.0f;
    float penX = 0.0f, baseline = 0.0f, widest = 0.0f;
    int lines = 1;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, penX);
            penX = 0.0f;
            baseline -= LineHeight(size);
            ++lines;
            previous = 0;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph& g = GlyphFor(cp);
        if (previous != 0) penX += Kerning(previous, cp) * k;
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            quads.push_back(GlyphQuad{{penX + g.x0 * k, baseline + g.y0 * k},
                                      {penX + g.x1 * k, baseline + g.y1 * k},
                                      {g.u0, g.v0},
                                      {g.u1, g.v1}});
        }
        penX += g.advance * k;
        previous = cp;
    }
    widest = std::max(widest, penX);
    if (extent) *extent = Vector2(widest, Ascent(size) + Descent(size) + (lines - 1) * LineHeight(size));
    return quads;
}

float Font::LineHeight(float size) const {
    return bakedSize_ > 0.0f ? (ascent_ + descent_ + lineGap_) * size / bakedSize_ : size;
}

float Font::Ascent(float size) const {
    return bakedSize_ > 0.0f ? ascent_ * size / bakedSize_ : 0.0f;
}

float Font::Descent(float size) const {
    return bakedSize_ > 0.0f ? descent_ * size / bakedSize_ : 0.0f;
}

unsigned int Font::Texture() const {
    if (texture_ != 0 && textureGeneration_ == GlContext::Generation()) return texture_;
    if (!GlContext::IsCurrent() || atlas_.empty()) {
        LogOnce("font without GL context", "Font::Texture: no GL context current yet; text will not show");
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadMipChain(GL_R8, GL_RED, atlasSize_, atlasSize_, atlas_, MaxMipLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture_ = texture;
    textureGeneration_ = GlContext::Generation();
    return texture_;
}
