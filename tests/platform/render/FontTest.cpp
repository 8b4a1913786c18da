/*
 * Checks text layout, the baked form of the default font, and the refusal of damaged font files.
 * The layout tests compare quads, extents and atlas coordinates of short strings. The baked tests
 * treat two fonts as equal when their atlas, metrics and the layout of a sample text match
 * exactly. The damage tests read a real TrueType file into memory, change chosen bytes or cut it
 * short, write the result to a temporary file and load that, so the loader is always reached
 * through a path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Font.h"

TEST(Font, LayoutPlacesGlyphsOnBaselinesAndScalesWithSize) {
    Font* font = Font::Default();
    Vector2 one(0.0f), two(0.0f);
    auto single = font->Layout("AV", 32.0f, &one);
    ASSERT_EQ(single.size(), 2u);
    // y grows upwards, with p0 the lower left corner and p1 the upper right. The A must start
    // below 1 and reach above 0.6 * 32 = 19.2.
    EXPECT_LT(single[0].p0.y, 1.0f) << "A sits on the baseline";
    EXPECT_GT(single[0].p1.y, 0.6f * 32.0f);
    EXPECT_GT(single[1].p0.x, single[0].p0.x);
    // Descent counts as a positive distance, so the height of a single line is the sum of the two.
    EXPECT_NEAR(one.y, font->Ascent(32.0f) + font->Descent(32.0f), 1e-3f);

    // Doubling the size must scale positions and extent by exactly two, while the atlas
    // coordinates stay put because they do not depend on the size.
    auto doubled = font->Layout("AV", 64.0f, &two);
    EXPECT_NEAR(two.x, 2.0f * one.x, 1e-3f);
    EXPECT_NEAR(doubled[1].p1.x, 2.0f * single[1].p1.x, 1e-3f);
    EXPECT_EQ(doubled[0].uv0, single[0].uv0) << "the same atlas cell at any size";
}

TEST(Font, NewlinesStackLinesAndTheExtentCoversTheWidestLine) {
    Font* font = Font::Default();
    Vector2 wide(0.0f), block(0.0f);
    font->Layout("WWWW", 20.0f, &wide);
    auto quads = font->Layout("i\nWWWW\nj", 20.0f, &block);
    // One i, four Ws and one j: the newlines produce no quads, so index 1 is the first W and index
    // 5 the j.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_NEAR(block.x, wide.x, 1e-3f);
    // The first line takes ascent plus descent, and each of the two newlines adds one line height.
    EXPECT_NEAR(block.y, font->Ascent(20.0f) + font->Descent(20.0f) + 2.0f * font->LineHeight(20.0f), 1e-3f);
    // The tolerance of 3 leaves room for the different blank space to the left of an i and a W.
    EXPECT_NEAR(quads[1].p0.x, quads[0].p0.x, 3.0f) << "each line starts at the left";
    EXPECT_LT(quads[5].p1.y, quads[1].p0.y) << "the third line is below the second";
}

TEST(Font, LatinSymbolsLayOutAndUnknownOrBrokenTextFallsBackToQuestionMarks) {
    Font* font = Font::Default();
    auto question = font->Layout("?", 16.0f);
    ASSERT_EQ(question.size(), 1u);
    struct Case {
        const char* text;
        size_t quads;
        bool fallback;
    };
    // The first text is seven bytes but three characters, hence three quads. The three-byte
    // character the font lacks gives one question mark, not one per byte.
    for (const Case& c : {Case{"\xC3\x97\xC3\xA9\xE2\x98\x85", 3, false},  // × é ★
                          Case{"\xE4\xB8\xAD", 1, true},                   // a CJK character
                          Case{"\xC3", 1, true},                           // cut-off sequence
                          Case{"\xFF", 1, true}}) {
        auto quads = font->Layout(c.text, 16.0f);
        ASSERT_EQ(quads.size(), c.quads) << c.text;
        for (const auto& q : quads) {
            // Glyphs are told apart by their atlas cell. The comparison works both ways: known
            // symbols must not share the question mark's cell, and fallbacks must.
            EXPECT_EQ(q.uv0 == question[0].uv0, c.fallback) << c.text;
        }
    }
    EXPECT_TRUE(font->Layout("", 16.0f).empty());
}

namespace {

// The 95 printable characters from space to tilde, then three multi-byte ones, so that a
// comparison also covers glyphs beyond ASCII.
std::string AllAscii() {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c)
        text += c;
    return text + "\xC3\xA9\xE2\x80\x94\xE2\x98\x85";  // é, an em dash, a star
}

// Compares exactly, without tolerance. Glyph data is reached through Layout, so a glyph counts as
// checked when AllAscii() contains it.
void ExpectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.atlasSize(), b.atlasSize());
    EXPECT_EQ(a.atlas(), b.atlas());
    EXPECT_EQ(a.LineHeight(40.0f), b.LineHeight(40.0f));
    EXPECT_EQ(a.Ascent(40.0f), b.Ascent(40.0f));
    EXPECT_EQ(a.Descent(40.0f), b.Descent(40.0f));
    Vector2 extentA(0.0f), extentB(0.0f);
    const auto quadsA = a.Layout(AllAscii(), 40.0f, &extentA);
    const auto quadsB = b.Layout(AllAscii(), 40.0f, &extentB);
    EXPECT_EQ(extentA, extentB);
    // Ends the helper on a difference in count, since the loop indexes both lists with the same i.
    ASSERT_EQ(quadsA.size(), quadsB.size());
    for (size_t i = 0; i < quadsA.size(); ++i) {
        EXPECT_EQ(quadsA[i].p0, quadsB[i].p0) << i;
        EXPECT_EQ(quadsA[i].p1, quadsB[i].p1) << i;
        EXPECT_EQ(quadsA[i].uv0, quadsB[i].uv0) << i;
        EXPECT_EQ(quadsA[i].uv1, quadsB[i].uv1) << i;
    }
}

// The damage tests need this file on the machine. If it is absent, FontBytesOf gives an empty list
// and their first assertion stops them.
constexpr const char* kShippedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::vector<unsigned char> FontBytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Joins `length` bytes, at most four, with the highest first: 0x01 0x90 gives 1 * 256 + 144 = 400.
// The caller keeps the range inside `bytes`.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at, int length) {
    std::uint32_t value = 0;
    for (int k = 0; k < length; ++k)
        value = (value << 8) | bytes[at + static_cast<size_t>(k)];
    return value;
}

// Fills from the last byte backwards, so 400 in two bytes puts 0x90 second and 0x01 first. Bits
// that do not fit in `length` bytes are dropped.
void PutBigEndian(std::vector<unsigned char>& bytes, size_t at, int length, std::uint32_t value) {
    for (int k = length - 1; k >= 0; --k, value >>= 8)
        bytes[at + static_cast<size_t>(k)] = static_cast<unsigned char>(value & 0xFF);
}

/// Where the table `tag` starts in the file.
size_t TableAt(const std::vector<unsigned char>& bytes, const std::string& tag) {
    // The table count is at byte 4. The records follow from byte 12, 16 bytes each, with a
    // four-letter tag first and the table's offset 8 bytes in.
    const std::uint32_t count = BigEndian(bytes, 4, 2);
    for (size_t record = 12; record < 12 + 16 * count; record += 16) {
        if (std::string(bytes.begin() + static_cast<long>(record),
                        bytes.begin() + static_cast<long>(record) + 4) == tag)
            return BigEndian(bytes, record + 8, 4);
    }
    // Marks the test as failed without stopping it. The caller carries on with offsets counted
    // from the start of the file.
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}

std::string Written(const std::vector<unsigned char>& bytes, const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name + ".ttf";
    // The stream is a temporary, so the file is flushed and closed before the path is returned. An
    // earlier file of the same name is overwritten.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(Font, TheBuildsBakedDefaultIsTheFaceBakedNowAndWhatADefaultStartReads) {
    std::string error;
    const std::unique_ptr<Font> fresh = Font::Load(Font::DefaultFacePath, error);
    ASSERT_TRUE(fresh) << error;
    const std::unique_ptr<Font> baked = Font::ReadBaked(Font::BakedDefaultPath(), error);
    ASSERT_TRUE(baked) << error;
    // Baking must lose nothing: the face loaded now, the file made by the build and the default
    // font have to agree, so a stale baked file fails here.
    ExpectSameFont(*fresh, *baked);
    ExpectSameFont(*fresh, *Font::Default());
}

TEST(Font, AMissingOrDamagedBakedFontIsRefusedWithALineNamingIt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ringroll-font-test";
    std::filesystem::create_directories(dir);
    const std::string whole = (dir / "whole.font").string();
    std::string error;
    // A good file written by the code under test is the source for all the damaged copies.
    ASSERT_TRUE(Font::Default()->WriteBaked(whole, error)) << error;
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* what;
        std::string contents;
    };
    std::string wrongTag = bytes;
    wrongTag[0] = 'X';
    std::string hugeCount = bytes;
    // Byte 31 is the top byte of a little-endian count. Set to 0x7F, it makes the count at least
    // 0x7F000000, over two billion.
    hugeCount[8 + 4 + 16 + 3] = '\x7F';  // the glyph count's high byte
    // A cut at 20 bytes ends before the glyph count at byte 28, and one at 200 ends after it. The
    // last case loses the final 100 bytes of the atlas.
    const Case cases[] = {
        {"empty", ""},
        {"wrong tag", wrongTag},
        {"glyph count beyond the file", hugeCount},
        {"cut in the metrics", bytes.substr(0, 20)},
        {"cut in the glyphs", bytes.substr(0, 200)},
        {"cut in the atlas", bytes.substr(0, bytes.size() - 100)},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "damaged.font").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
        error.clear();
        EXPECT_EQ(Font::ReadBaked(path, error), nullptr) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    }
    error.clear();
    EXPECT_EQ(Font::ReadBaked((dir / "none.font").string(), error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The undamaged file must still load, which shows that the refusals above come from the
    // damage.
    const std::unique_ptr<Font> again = Font::ReadBaked(whole, error);
    ASSERT_TRUE(again) << error;
    ExpectSameFont(*Font::Default(), *again);
    std::filesystem::remove_all(dir);
}

TEST(Font, ATruncatedOrDamagedFileIsRefusedInOneLineAndNeverRead) {
    const std::vector<unsigned char> whole = FontBytesOf(kShippedFont);
    ASSERT_GT(whole.size(), 100000u);
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* reason;
    };
    // The inner lambda copies `size`, because it is stored in the case table and runs after cutTo
    // has returned.
    const auto cutTo = [](size_t size) { return [size](std::vector<unsigned char>& b) { b.resize(size); }; };
    // Each reason is the exact text expected. The 40-byte cut keeps the 12-byte header and one
    // whole record, and ends inside the second.
    const Case cases[] = {
        {"fifteen bytes", cutTo(15), "too short for a font"},
        {"inside the table directory", cutTo(40), "its table directory reaches past the end of the file"},
        {"half the file", cutTo(whole.size() / 2), "its table directory reaches past the end of the file"},
        {"a quarter short", cutTo(whole.size() * 3 / 4),
         "its table directory reaches past the end of the file"},
        {"more tables than listed", [](std::vector<unsigned char>& b) { PutBigEndian(b, 4, 2, 400); },
         "its table directory reaches past the end of the file"},
        {"an unknown loca format",
         [](std::vector<unsigned char>& b) { PutBigEndian(b, TableAt(b, "head") + 50, 2, 7); },
         "damaged head, maxp or hhea table"},
        {"an em of one unit",
         [](std::vector<unsigned char>& b) { PutBigEndian(b, TableAt(b, "head") + 18, 2, 1); },
         "damaged head, maxp or hhea table"},
        {"more glyphs than loca lists",
         [](std::vector<unsigned char>& b) { PutBigEndian(b, TableAt(b, "maxp") + 4, 2, 0xFFFF); },
         "hmtx table shorter than its glyphs"},
        {"a glyph past the outlines",
         [](std::vector<unsigned char>& b) {
             // The field 50 bytes into head tells how wide the loca entries are: 1 means four
             // bytes, otherwise two.
             const bool longOffsets = BigEndian(b, TableAt(b, "head") + 50, 2) == 1;
             // Overwrites entry 40, at byte 160 or 80 of the table. In the two-byte form
             // PutBigEndian keeps just the low half, 0xFFF0.
             PutBigEndian(b, TableAt(b, "loca") + (longOffsets ? 4 : 2) * 40, longOffsets ? 4 : 2,
                          0xFFFFFFF0);
         },
         "loca table does not fit the glyphs"},
        {"a character map subtable past its table",
         [](std::vector<unsigned char>& b) { PutBigEndian(b, TableAt(b, "cmap") + 8, 4, 0x7FFFFFF0); },
         "damaged cmap table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over to the next.
        std::vector<unsigned char> bytes = whole;
        c.damage(bytes);
        const std::string path = Written(bytes, "damaged-font");
        std::string error;
        EXPECT_EQ(Font::Load(path, error), nullptr);
        EXPECT_EQ(error, "font " + path + ": not a usable TrueType font (" + c.reason + ")");
    }
    // The intact bytes take the same route through Written() and must load.
    std::string error;
    EXPECT_NE(Font::Load(Written(whole, "whole-font"), error), nullptr) << error;
}

TEST(Font, RandomByteDamageEitherLoadsOrIsRefusedWithoutReadingOutsideTheFile) {
    const std::vector<unsigned char> whole = FontBytesOf(kShippedFont);
    ASSERT_FALSE(whole.empty());
    // A fixed seed gives the same flips on every run, so a failing trial can be repeated.
    std::mt19937 random(26);
    int refused = 0;
    for (int trial = 0; trial < 24; ++trial) {
        std::vector<unsigned char> bytes = whole;
        // Damage early in the file, where the directory, the character map and the metrics sit.
        for (int flip = 0; flip < 4; ++flip) {
            const size_t at = random() % std::min<size_t>(bytes.size(), 4096);
            // Flips a single bit. Two flips may hit the same bit and cancel out, so a trial can
            // have fewer than four changes.
            bytes[at] ^= static_cast<unsigned char>(1u << (random() % 8));
        }
        std::string error;
        const std::unique_ptr<Font> font = Font::Load(Written(bytes, "flipped-font"), error);
        // Both outcomes are accepted, but a refusal must carry its message.
        if (!font) {
            ++refused;
            EXPECT_NE(error.find("not a"), std::string::npos) << error;
        }
    }
    // Without a single refusal the flips would have tested none of the loader's checks.
    EXPECT_GT(refused, 0);
}
