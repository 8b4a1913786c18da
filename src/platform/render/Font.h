#pragma once
// Font for UI and 3D text: the glyphs of one TrueType face are baked (at build time, see
// tools/gen_font_atlas.cpp) into a single-channel signed-distance atlas (mipmapped, so smaller text stays
// smooth), and Layout() turns UTF-8 into textured quads at any pixel size. One sample of the atlas against a
// threshold gives a glyph's anti-aliased edge at any size, and a lower threshold the same glyph grown by an
// outline.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

class Font {
public:
    /// DejaVu Sans Bold (/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf), read on first use
    /// as the build baked it, or baked from the face when that file is missing or damaged; needs a
    /// current GL context for Texture().
    static Font* Default();
    /// Starts reading the default font on another thread, so that a start does it while the window
    /// and the scene load; Default() then waits for it. Later calls do nothing.
    static void PreloadDefault();
    /// Loads a TrueType file and bakes its atlas; null (and `error` set to one line naming the file)
    /// on failure.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    /// The default font's face.
    static constexpr const char* DefaultFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// The default font as the build bakes it (Resources/Fonts/, see GameFolders).
    static std::string BakedDefaultPath();
    /// Writes the baked font (its metrics, glyphs, kerning and atlas) to `path`; false + error on failure.
    bool WriteBaked(const std::string& path, std::string& error) const;
    /// Reads a font WriteBaked wrote; null (and `error` set to one line naming the file) if it is
    /// missing or damaged.
    static std::unique_ptr<Font> ReadBaked(const std::string& path, std::string& error);
    ~Font();

    /// One glyph's quad: p0 bottom-left, p1 top-right; uv0 is the atlas coordinate at p0, uv1 at p1.
    /// The glyph's distance field goes on `reach` pixels beyond the quad on every side (an outline
    /// grows the quad into it).
    struct GlyphQuad {
        Vector2 p0, p1;
        Vector2 uv0, uv1;
        float reach = 0.0f;
    };
    /// Lays out UTF-8 text ('\n' breaks lines) at pixel size `size` (the em size, as a CSS font-size).
    /// Positions are in pixels, y up, origin at the left end of the first baseline; later lines go
    /// down by LineHeight(size). `extent` gets the block's width (widest line's advance) and height
    /// (Ascent of the first line to the descent of the last). Characters the face lacks show as '?'.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float size, Vector2* extent = nullptr) const;
    /// Baseline-to-baseline distance at `size`.
    float LineHeight(float size) const;
    /// Height above the baseline of the tallest glyphs at `size`.
    float Ascent(float size) const;
    /// Depth below the baseline at `size` (positive).
    float Descent(float size) const;
    /// The atlas value on a glyph's edge: inside is above it, outside below.
    static constexpr float EdgeValue = 0.5f;
    /// The atlas value `outset` pixels outside a glyph's edge in text of size `size`: the
    /// threshold that draws the glyph grown by an outline that wide. Outlines wider than the
    /// field reaches stop a pixel short of its end.
    float OutsetValue(float outset, float size) const;
    /// The distance atlas: atlasSize() x atlasSize() single-channel pixels, rows top-down.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    int atlasSize() const { return atlasSize_; }
    /// GL texture (single-channel distance atlas, sampled .r), created lazily in the current
    /// context and created again after the GL context is replaced.
    unsigned int Texture() const;

private:
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen at the baked size, y up
        float u0, v0, u1, v1;  // atlas coordinates of (x0, y0) and (x1, y1)
        float advance;         // at the baked size
    };

    Font() = default;
    static std::unique_ptr<Font> LoadDefault();
    const Glyph& GlyphFor(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;

    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;  // (left << 32 | right) -> baked-size pixels
    // Rows top-down as stb lays them out; uploaded as is, so v grows downwards in the glyph.
    std::vector<uint8_t> atlas_;
    int atlasSize_ = 0;
    float bakedSize_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;  // at the baked size
    mutable unsigned int texture_ = 0;
    mutable unsigned int textureGeneration_ = 0;
};
