/*
 * Turns a TrueType face into one atlas of signed distance fields plus glyph metrics and kerning,
 * lays out UTF-8 text as textured quads, and uploads the atlas to GL on demand. Load rasterises
 * and packs the glyphs on the CPU without touching GL, so the default font can be prepared in the
 * background and picked up by the first Default call. Metrics are stored at the baked em size, and
 * Layout and the height functions scale them by size / bakedSize_. Texture needs a current GL
 * context and builds a new texture whenever the context generation changes.
 */
#include "platform/render/Font.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

#include "platform/core/BackgroundWork.h"
#include "platform/core/EngineContext.h"
#include "platform/data/GameFolders.h"
#include "platform/render/FontFileCheck.h"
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

// Em size the atlas is rasterised at; larger text is magnified, smaller text uses mipmaps.
constexpr float BakedSize = 64.0f;
// Baked pixels of distance each glyph's field reaches beyond its box, each way from the edge:
// the widest outline it can draw (a best-fit title shrunk to half keeps its outline width).
constexpr int Spread = 10;
// Gap between cells, so mip levels don't bleed neighbours into each other.
constexpr int GlyphPadding = 2;
// At level 3 the 64 px em has shrunk to 8 px.
constexpr int MaxMipLevel = 3;
// Marks a sample with no seed. It exceeds every squared distance inside a cell, yet its square
// root (1e10) is finite, so a glyph without any seed clamps to 0 or 1 instead of giving NaN.
constexpr float Far = 1e20f;

// Both ends are included.
struct CodepointRange {
    uint32_t first, last;
};

// ASCII, Latin-1 and the symbols the game's texts use (dashes, quotes, bullets, arrows, stars...).
constexpr CodepointRange BakedRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022},
    {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193}, {0x221E, 0x221E}, {0x25B6, 0x25B6},
    {0x2605, 0x2606}, {0x2665, 0x2665}, {0x2713, 0x2714}, {0x2716, 0x2716},
};

/// One glyph's distance field: its box (pixels from the pen, y down) grown by Spread on each side.
struct GlyphCell {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width = 0, height = 0;
    float advance = 0.0f;
    // Row by row, width × height bytes; empty for a glyph without a picture, such as a space.
    std::vector<uint8_t> distance;
};

/// Squared distance transform of `length` samples `stride` apart in `grid`, in place
/// (Felzenszwalb and Huttenlocher's lower envelope of parabolas); `f`, `v`, `z` are scratch.
void DistanceTransform1D(std::vector<float>& grid, size_t offset, size_t stride, int length,
                         std::vector<float>& f, std::vector<int>& v, std::vector<float>& z) {
    // v holds the positions of the parabolas on the envelope and z[k] to z[k + 1] the stretch
    // where parabola k is lowest, so z needs length + 1 entries. The first sample is read before
    // the loop, so length must be at least 1.
    v[0] = 0;
    z[0] = -Far;
    z[1] = Far;
    f[0] = grid[offset];
    for (int q = 1, k = 0; q < length; ++q) {
        f[q] = grid[offset + q * stride];
        float s = 0.0f;
        do {
            const int r = v[k];
            // The crossing point of the parabolas at r and q: with equal samples at 0 and 4 it is
            // 16 / 8 = 2. Subtracting the samples first, in double, makes two Far values cancel
            // exactly before the small squares are added; otherwise the squares would be lost in
            // rounding. A crossing at or before z[k] means parabola k is hidden, so it is popped
            // and the next one tried.
            s = static_cast<float>(
                (static_cast<double>(f[q]) - f[r] + static_cast<double>(q) * q - static_cast<double>(r) * r) /
                (2.0 * (q - r)));
        } while (s <= z[k] && --k > -1);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = Far;
    }
    // Reads the envelope from left to right, so k only moves forward. Overwriting the grid is fine
    // here because the samples were copied to f.
    for (int q = 0, k = 0; q < length; ++q) {
        while (z[k + 1] < static_cast<float>(q))
            ++k;
        const int r = v[k];
        grid[offset + q * stride] = f[r] + static_cast<float>((q - r) * (q - r));
    }
}

// Squared Euclidean distance splits by axis: the columns go first, and the rows then add their
// horizontal part to those results. The scratch arrays fit the longer side and serve both passes.
void DistanceTransform(std::vector<float>& grid, int width, int height) {
    const int longest = std::max(width, height);
    std::vector<float> f(static_cast<size_t>(longest)), z(static_cast<size_t>(longest) + 1);
    std::vector<int> v(static_cast<size_t>(longest));
    for (int x = 0; x < width; ++x)
        DistanceTransform1D(grid, static_cast<size_t>(x), static_cast<size_t>(width), height, f, v, z);
    for (int y = 0; y < height; ++y)
        DistanceTransform1D(grid, static_cast<size_t>(y) * width, 1, width, f, v, z);
}

/// Rasterises the glyph's coverage and turns it into a signed distance field: 0.5 on the edge,
/// 1/(2 Spread) more per pixel inside, less outside. Partly covered pixels seed the distance
/// with their coverage, so the edge sits between pixels as the anti-aliased raster has it.
GlyphCell BakeCell(const stbtt_fontinfo& info, int glyph, float scale) {
    GlyphCell cell;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    cell.advance = static_cast<float>(advance) * scale;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &cell.x0, &cell.y0, &cell.x1, &cell.y1);
    // A blank glyph keeps only its advance; its zero width later keeps it out of the atlas.
    if (cell.x1 <= cell.x0 || cell.y1 <= cell.y0) return cell;
    cell.x0 -= Spread;
    cell.y0 -= Spread;
    cell.x1 += Spread;
    cell.y1 += Spread;
    cell.width = cell.x1 - cell.x0;
    cell.height = cell.y1 - cell.y0;
    const size_t count = static_cast<size_t>(cell.width) * cell.height;
    std::vector<uint8_t> coverage(count, 0);
    // Draws into the middle of the grown cell, with the full cell width as row stride, so a border
    // of Spread empty pixels remains for the field to fade out in.
    stbtt_MakeGlyphBitmap(&info, coverage.data() + Spread * cell.width + Spread, cell.width - 2 * Spread,
                          cell.height - 2 * Spread, cell.width, scale, scale, glyph);
    std::vector<float> outside(count), inside(count);
    // Each pixel seeds one or both grids. At coverage 0.25, d is 0.25, so outside gets 0.0625 and
    // inside 0, which puts the pixel a quarter pixel outside the edge. Empty pixels have no seed
    // in outside and full ones none in inside; the transforms fill those in.
    for (size_t i = 0; i < count; ++i) {
        const float a = static_cast<float>(coverage[i]) / 255.0f;
        const float d = 0.5f - a;
        outside[i] = coverage[i] == 0 ? Far : d > 0.0f ? d * d : 0.0f;
        inside[i] = coverage[i] == 255 ? Far : d < 0.0f ? d * d : 0.0f;
    }
    DistanceTransform(outside, cell.width, cell.height);
    DistanceTransform(inside, cell.width, cell.height);
    cell.distance.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const float d = std::sqrt(outside[i]) - std::sqrt(inside[i]);  // pixels, positive outside
        // Five pixels outside gives 0.5 - 5/20 = 0.25, stored as 64; at ten pixels or more outside
        // the value is 0.
        const float value = 0.5f - d / (2.0f * Spread);
        cell.distance[i] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    }
    return cell;
}

/// Decodes the next UTF-8 code point from `text` at `i` and advances `i`; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    // A stray continuation byte or a sequence cut off by the end of the text uses up one byte
    // only, so decoding picks up again at the next byte.
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further bytes. E2 80
    // 94 gives 2, then 0x80, then 0x2014.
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

// Holds the background load between PreloadDefault and the first Default; it is not valid if no
// preload was started.
std::future<std::unique_ptr<Font>>& PendingDefault() {
    static std::future<std::unique_ptr<Font>> pending;
    return pending;
}

}  // namespace

std::string Font::BakedDefaultPath() {
    return (GameFolders::Resources() / "Fonts" / "DejaVuSans-Bold.font").string();
}

// Falls back from the baked file to the TrueType face and then to an empty font, so the result is
// never null.
std::unique_ptr<Font> Font::LoadDefault() {
    std::string error;
    if (std::unique_ptr<Font> baked = ReadBaked(BakedDefaultPath(), error)) return baked;
    spdlog::warn("{}; baking the atlas from {}", error, DefaultFacePath);
    std::unique_ptr<Font> loaded = Load(DefaultFacePath, error);
    if (!loaded) {
        spdlog::error("{}; text will not show", error);
        loaded.reset(new Font());
    }
    return loaded;
}

// Has to run before the first Default call to be of use, since that call decides once whether to
// take the pending font or load one itself.
void Font::PreloadDefault() {
    static std::once_flag once;
    std::call_once(once, [] { PendingDefault() = StartBackgroundWork(&Font::LoadDefault); });
}

Font* Font::Default() {
    // If a preload is still running, get() waits for it. The static initialiser runs once, which
    // matters because a future gives up its result only once.
    static std::unique_ptr<Font> font = PendingDefault().valid() ? PendingDefault().get() : LoadDefault();
    return font.get();
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "font " + path + ": cannot open";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Comes before stb_truetype reads the bytes, since that library follows the file's offsets
    // without comparing them with the data's length.
    if (const std::string damage = CheckFontFile(data); !damage.empty()) {
        error = "font " + path + ": not a usable TrueType font (" + damage + ")";
        return nullptr;
    }
    // Keeps pointers into data, which must therefore outlive every stbtt call below.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "font " + path + ": not a TrueType font";
        return nullptr;
    }

    std::unique_ptr<Font> font(new Font());
    font->bakedSize_ = BakedSize;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, BakedSize);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = ascent * scale;
    // stb gives the descent as negative below the baseline; it is stored positive so that heights
    // are plain sums.
    font->descent_ = -descent * scale;
    font->lineGap_ = lineGap * scale;

    // Characters the face lacks are left out, so GlyphFor can show '?' for them. The space is kept
    // regardless, for its advance.
    std::vector<int> codepoints;
    for (const CodepointRange& range : BakedRanges)
        for (uint32_t cp = range.first; cp <= range.last; ++cp)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0 || cp == ' ')
                codepoints.push_back(static_cast<int>(cp));

    std::vector<GlyphCell> cells;
    cells.reserve(codepoints.size());
    for (int cp : codepoints)
        cells.push_back(BakeCell(info, stbtt_FindGlyphIndex(&info, cp), scale));
    // Blank cells are skipped, so a rect's place in this list differs from its cell's; the id
    // carries the index shared by cells and codepoints.
    std::vector<stbrp_rect> rects;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].width > 0)
            rects.push_back(stbrp_rect{static_cast<int>(i), cells[i].width + GlyphPadding,
                                       cells[i].height + GlyphPadding, 0, 0, 0});

    bool fitted = false;
    // Tries 512, 1024, 2048 and 4096 px until every rect fits. One node per pixel of width lets
    // the packer place rects at exact columns.
    for (int size = 512; size <= 4096 && !fitted; size *= 2) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(size));
        stbrp_context pack;
        stbrp_init_target(&pack, size, size, nodes.data(), static_cast<int>(nodes.size()));
        fitted = stbrp_pack_rects(&pack, rects.data(), static_cast<int>(rects.size())) != 0;
        font->atlasSize_ = size;
    }
    if (!fitted) {
        error = "font " + path + ": glyphs do not fit a 4096 px atlas";
        return nullptr;
    }

    const int atlasSize = font->atlasSize_;
    // Zero reads as far outside a glyph, so the gaps between cells draw nothing.
    font->atlas_.assign(static_cast<size_t>(atlasSize) * atlasSize, 0);
    for (const stbrp_rect& r : rects) {
        const GlyphCell& cell = cells[static_cast<size_t>(r.id)];
        for (int y = 0; y < cell.height; ++y)
            std::copy_n(cell.distance.begin() + static_cast<ptrdiff_t>(y) * cell.width, cell.width,
                        font->atlas_.begin() + (static_cast<ptrdiff_t>(r.y + y) * atlasSize + r.x));
    }

    const float inv = 1.0f / static_cast<float>(atlasSize);
    // Every character first gets an empty box with its advance; those with a picture are
    // overwritten below.
    for (size_t i = 0; i < codepoints.size(); ++i)
        font->glyphs_[static_cast<uint32_t>(codepoints[i])] = Glyph{0, 0, 0, 0, 0, 0, 0, 0, cells[i].advance};
    for (const stbrp_rect& r : rects) {
        const GlyphCell& cell = cells[static_cast<size_t>(r.id)];
        // The glyph's box inside its cell; stb lays glyphs out y-down from the baseline, quads here are y-up.
        const float u0 = static_cast<float>(r.x + Spread) * inv;
        const float u1 = static_cast<float>(r.x + cell.width - Spread) * inv;
        const float vTop = static_cast<float>(r.y + Spread) * inv;
        const float vBottom = static_cast<float>(r.y + cell.height - Spread) * inv;
        // Takes the Spread border off again and flips y. A glyph reaching from 48 px above to 2 px
        // below the baseline has cell.y0 = -58 and cell.y1 = 12, which gives y from -2 to 48.
        font->glyphs_[static_cast<uint32_t>(codepoints[static_cast<size_t>(r.id)])] =
            Glyph{static_cast<float>(cell.x0 + Spread),
                  static_cast<float>(Spread - cell.y1),
                  static_cast<float>(cell.x1 - Spread),
                  static_cast<float>(-cell.y0 - Spread),
                  u0,
                  vBottom,
                  u1,
                  vTop,
                  cell.advance};
    }
    // Kerning covers pairs of printable ASCII only. The key holds the left character in its upper
    // 32 bits, and zero pairs are not stored, since Kerning returns 0 for a missing key.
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

// A texture from an earlier context generation is left alone, because its number may name another
// texture in the current context.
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
    // Each code point takes at least one byte, so this is enough for all quads.
    quads.reserve(utf8.size());
    float k = bakedSize_ > 0.0f ? size / bakedSize_ : 0.0f;
    float penX = 0.0f, baseline = 0.0f, widest = 0.0f;
    int lines = 1;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        // The next line starts without kerning against the last character of this one. Baselines
        // go down from 0, so later lines have negative y.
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
            // The last value is the field's margin at this size: at size 32, k is 0.5 and the
            // margin 5.
            quads.push_back(GlyphQuad{{penX + g.x0 * k, baseline + g.y0 * k},
                                      {penX + g.x1 * k, baseline + g.y1 * k},
                                      {g.u0, g.v0},
                                      {g.u1, g.v1},
                                      Spread * k});
        }
        penX += g.advance * k;
        previous = cp;
    }
    widest = std::max(widest, penX);
    // Empty text still measures one line high, and a trailing newline adds a line.
    if (extent) *extent = Vector2(widest, Ascent(size) + Descent(size) + (lines - 1) * LineHeight(size));
    return quads;
}

float Font::OutsetValue(float outset, float size) const {
    if (size <= 0.0f || bakedSize_ <= 0.0f) return EdgeValue;
    // Converts the outset to baked pixels and stops one short of the field's reach. An outset of 3
    // at size 32 is 6 baked pixels, so the threshold lies 6/20 = 0.3 below EdgeValue.
    const float baked = std::clamp(outset * bakedSize_ / size, 0.0f, Spread - 1.0f);
    return EdgeValue - baked / (2.0f * Spread);
}

float Font::LineHeight(float size) const {
    // Without baked metrics a line is as high as the text size, so lines still move apart.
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
    // The failure is not remembered, so a later call tries again once a context is current.
    if (!GlContext::IsCurrent() || atlas_.empty()) {
        LogOnce("font without GL context", "Font::Texture: no GL context current yet; text will not show");
        return 0;
    }
    // atlas_ stays in memory after the upload, so the texture can be built again for a new context
    // generation.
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
