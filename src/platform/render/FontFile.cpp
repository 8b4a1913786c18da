// The baked font as one file: a tag, the metrics at the baked size, the glyphs and kerning pairs,
// then the distance atlas as a greyscale PNG. Written by the build on the machine the game runs on
// (or for the browser, which is little-endian as well), so numbers are stored as they are in memory;
// every count and size is checked against the file's length before it is used.

#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "platform/data/PngImage.h"
#include "platform/render/Font.h"

namespace {

constexpr char Tag[8] = {'R', 'R', 'F', 'O', 'N', 'T', '1', '\n'};
constexpr int MaxAtlasSize = 4096;

struct Writer {
    std::vector<uint8_t> bytes;

    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
};

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    /// A count of records `recordSize` bytes long that the rest of the file can hold.
    bool GetCount(uint32_t& count, size_t recordSize) {
        return Get(count) && count <= (bytes.size() - at) / recordSize;
    }
};

}  // namespace

bool Font::WriteBaked(const std::string& path, std::string& error) const {
    Writer out;
    for (char c : Tag)
        out.Put(c);
    out.Put(static_cast<int32_t>(atlasSize_));
    for (float metric : {bakedSize_, ascent_, descent_, lineGap_})
        out.Put(metric);
    out.Put(static_cast<uint32_t>(glyphs_.size()));
    for (const auto& [codepoint, glyph] : glyphs_) {
        out.Put(codepoint);
        out.Put(glyph);
    }
    out.Put(static_cast<uint32_t>(kerning_.size()));
    for (const auto& [pair, amount] : kerning_) {
        out.Put(pair);
        out.Put(amount);
    }
    std::vector<uint8_t> png;
    if (!PngImage::EncodeGrey(atlasSize_, atlasSize_, atlas_, png)) {
        error = "font " + path + ": the atlas does not encode";
        return false;
    }
    out.bytes.insert(out.bytes.end(), png.begin(), png.end());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(reinterpret_cast<const char*>(out.bytes.data()),
                    static_cast<std::streamsize>(out.bytes.size()))) {
        error = "font " + path + ": cannot write the file";
        return false;
    }
    return true;
}

std::unique_ptr<Font> Font::ReadBaked(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "font " + path + ": cannot open";
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    auto damaged = [&](const char* what) {
        error = "font " + path + ": " + what;
        return nullptr;
    };
    Reader in{bytes};
    char tag[sizeof Tag] = {};
    for (char& c : tag)
        if (!in.Get(c)) return damaged("not a baked font");
    if (std::memcmp(tag, Tag, sizeof Tag) != 0) return damaged("not a baked font");

    std::unique_ptr<Font> font(new Font());
    int32_t atlasSize = 0;
    uint32_t glyphs = 0, pairs = 0;
    if (!in.Get(atlasSize) || atlasSize <= 0 || atlasSize > MaxAtlasSize) return damaged("bad atlas size");
    font->atlasSize_ = atlasSize;
    for (float* metric : {&font->bakedSize_, &font->ascent_, &font->descent_, &font->lineGap_})
        if (!in.Get(*metric)) return damaged("cut short");
    if (!in.GetCount(glyphs, sizeof(uint32_t) + sizeof(Glyph))) return damaged("cut short");
    for (uint32_t i = 0; i < glyphs; ++i) {
        uint32_t codepoint = 0;
        Glyph glyph{};
        in.Get(codepoint);
        in.Get(glyph);
        font->glyphs_[codepoint] = glyph;
    }
    if (!in.GetCount(pairs, sizeof(uint64_t) + sizeof(float))) return damaged("cut short");
    for (uint32_t i = 0; i < pairs; ++i) {
        uint64_t pair = 0;
        float amount = 0.0f;
        in.Get(pair);
        in.Get(amount);
        font->kerning_[pair] = amount;
    }
    int width = 0, height = 0;
    std::string pngError;
    if (!PngImage::DecodeGrey(bytes.data() + in.at, bytes.size() - in.at, width, height, font->atlas_,
                              pngError))
        return damaged(("atlas: " + pngError).c_str());
    if (width != atlasSize || height != atlasSize) return damaged("the atlas is not the size the file gives");
    return font;
}
