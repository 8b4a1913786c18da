/*
 * Checks that the counts and offsets inside a TrueType file keep to its bytes, for the structures
 * stb reads. CheckFontFile runs the checks in order and gives a phrase for the first that fails,
 * or an empty string. The table directory comes first, since the later checks look their tables up
 * in it; head, maxp and hhea then give the counts that size hmtx and loca, and loca gives the
 * glyph ranges that GlyphWalk follows through glyf. cmap, kern and GPOS need only the directory.
 * Reads go through FontBytes, so a check must look at the overrun flag before it reports success.
 */
#include "platform/render/FontFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace {

/// A range of the font's bytes, read big-endian; a read outside it marks the range as overrun and
/// gives 0, so a walk can read on and be judged once at its end.
class FontBytes {
public:
    // Takes the range on trust: begin + length must already be known to lie within data, because
    // Read indexes data_ after checking against this range alone.
    FontBytes(std::span<const unsigned char> data, std::uint64_t begin, std::uint64_t length)
        : data_(data), begin_(begin), end_(begin + length) {}

    // Testing `at` first keeps the subtraction from wrapping, and nothing is added that could
    // overflow. In a 10-byte range, at 8 with length 4 fails because 4 > 10 - 8.
    bool Has(std::uint64_t at, std::uint64_t length) const {
        return at <= end_ - begin_ && length <= end_ - begin_ - at;
    }
    std::uint32_t U16(std::uint64_t at) { return Read(at, 2); }
    std::uint32_t U32(std::uint64_t at) { return Read(at, 4); }
    // The cast to 16 bits restores the sign: 0xFFFF becomes -1, not 65535.
    std::int32_t S16(std::uint64_t at) { return static_cast<std::int16_t>(Read(at, 2)); }
    std::uint32_t U8(std::uint64_t at) { return Read(at, 1); }
    std::uint64_t Size() const { return end_ - begin_; }
    bool Overrun() const { return overrun_; }

private:
    std::uint32_t Read(std::uint64_t at, std::uint64_t length) {
        if (!Has(at, length)) {
            overrun_ = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::uint64_t k = 0; k < length; ++k)
            value = (value << 8) | data_[begin_ + at + k];
        return value;
    }

    std::span<const unsigned char> data_;
    std::uint64_t begin_;
    std::uint64_t end_;
    // Never cleared, and it belongs to one object: a function taking FontBytes by value marks its
    // own copy, while one taking a reference marks its caller's.
    bool overrun_ = false;
};

struct Table {
    // Counted from the start of the file, also for a font inside a collection.
    std::uint64_t offset;
    std::uint64_t length;
};

using Tables = std::map<std::string, Table>;

/// Where the first font's table directory starts, found as stb finds it.
std::optional<std::uint64_t> FirstFontOffset(FontBytes file) {
    switch (file.U32(0)) {
        case 0x00010000:
        case 0x74727565:  // "true"
        case 0x4F54544F:  // "OTTO"
        case 0x74797031:  // "typ1"
        case 0x31000000:  // "1"
            return 0;
        case 0x74746366:  // "ttcf", a collection
            if (file.U32(4) != 0x00010000 && file.U32(4) != 0x00020000) return std::nullopt;
            // Read as signed, so a font count with its top bit set is negative and refused like
            // zero.
            if (static_cast<std::int32_t>(file.U32(8)) < 1) return std::nullopt;
            // May point anywhere; ReadDirectory finds out whether it lies in the file.
            return file.U32(12);
        default:
            return std::nullopt;
    }
}

std::optional<Tables> ReadDirectory(std::span<const unsigned char> data, std::uint64_t fontOffset) {
    FontBytes file(data, 0, data.size());
    const std::uint32_t count = file.U16(fontOffset + 4);
    Tables tables;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Records of 16 bytes follow a 12-byte header: the tag, four bytes not used here, the
        // offset and the length. Record 2 starts at fontOffset + 44.
        const std::uint64_t record = fontOffset + 12 + 16 * std::uint64_t{i};
        // Must come before the tag is copied, which reads the data directly and not through
        // FontBytes.
        if (!file.Has(record, 16)) return std::nullopt;
        const std::string tag(reinterpret_cast<const char*>(data.data() + record), 4);
        const Table table{file.U32(record + 8), file.U32(record + 12)};
        if (!file.Has(table.offset, table.length)) return std::nullopt;
        tables[tag] = table;
    }
    // Catches a fontOffset past the end: the count then reads as 0, the loop never runs, and the
    // flag is the one sign of it.
    if (file.Overrun()) return std::nullopt;
    return tables;
}

// Relies on ReadDirectory having checked the table against the file. Offsets in the view count
// from the table's start.
FontBytes Bytes(std::span<const unsigned char> data, const Table& table) {
    return FontBytes(data, table.offset, table.length);
}

/// The glyph counts and layouts the other checks need, from head, maxp and hhea.
struct Layout {
    std::uint32_t glyphs = 0;
    // 0 for 16-bit loca entries holding half the offset, 1 for 32-bit entries holding the whole.
    std::uint32_t locaFormat = 0;
    // How many glyphs have a full 4-byte entry in hmtx; the rest have 2 bytes.
    std::uint32_t longMetrics = 0;
    std::int32_t unitsPerEm = 0;
};

std::optional<Layout> ReadLayout(FontBytes head, FontBytes maxp, FontBytes hhea) {
    // The values follow the order of Layout's fields. They may come from failed reads here, so
    // nothing uses them until the overrun flags have been looked at.
    const Layout layout{maxp.U16(4), head.U16(50), hhea.U16(34), static_cast<std::int32_t>(head.U16(18))};
    if (head.Overrun() || maxp.Overrun() || hhea.Overrun() || !head.Has(0, 54) || !hhea.Has(0, 36)) {
        return std::nullopt;
    }
    // The em size bounds the glyph bitmaps stb allocates; 16..16384 is the range fonts may use.
    if (layout.locaFormat > 1 || layout.longMetrics == 0 || layout.unitsPerEm < 16 ||
        layout.unitsPerEm > 16384) {
        return std::nullopt;
    }
    return layout;
}

bool MetricsFit(FontBytes hmtx, const Layout& layout) {
    // The comparison keeps the unsigned subtraction from wrapping when there are more long entries
    // than glyphs. With 100 glyphs and 3 long entries, hmtx needs 4 * 3 + 2 * 97 = 206 bytes.
    const std::uint64_t shortOnes =
        layout.glyphs > layout.longMetrics ? layout.glyphs - layout.longMetrics : 0;
    return hmtx.Has(0, 4 * std::uint64_t{layout.longMetrics} + 2 * shortOnes);
}

/// Each glyph's start and end in glyf, from loca; empty when loca is short or points outside glyf.
std::vector<std::uint64_t> GlyphStarts(FontBytes loca, std::uint64_t glyfLength, const Layout& layout) {
    std::vector<std::uint64_t> starts;
    // Runs one past the last glyph, because loca ends with an extra entry that closes it. A good
    // result therefore has at least one entry, even for no glyphs, and empty can stand for
    // failure.
    for (std::uint32_t i = 0; i <= layout.glyphs; ++i) {
        const std::uint64_t start = layout.locaFormat == 0 ? 2 * std::uint64_t{loca.U16(2 * std::uint64_t{i})}
                                                           : loca.U32(4 * std::uint64_t{i});
        // Equal neighbours pass, as they mark an empty glyph, and a start equal to glyfLength
        // passes because it can be an end.
        if (loca.Overrun() || start > glyfLength || (!starts.empty() && start < starts.back())) return {};
        starts.push_back(start);
    }
    return starts;
}

/// A simple outline: contour ends rising, then instructions, flags and coordinates within the glyph.
bool SimpleGlyphFits(FontBytes& glyph, std::uint32_t contours) {
    std::uint64_t at = 10;
    // Starts at -1 so that a first contour may end at point 0, and so that no contours means no
    // points.
    std::int64_t lastEnd = -1;
    for (std::uint32_t c = 0; c < contours; ++c, at += 2) {
        const std::int64_t end = glyph.U16(at);
        if (end <= lastEnd) return false;
        lastEnd = end;
    }
    // Skips the instruction length and the instructions it counts.
    at += 2 + glyph.U16(at);
    std::uint64_t coordinateBytes = 0;
    for (std::int64_t point = 0; point <= lastEnd && !glyph.Overrun();) {
        const std::uint32_t flags = glyph.U8(at++);
        // Flag 8 means a further byte says how many more points share these flags.
        const std::uint32_t repeat = (flags & 8) ? glyph.U8(at++) : 0;
        // A short coordinate takes 1 byte, an unchanged one none, any other 2. Flags 10 (8 + 2)
        // with a repeat of 3 give x 1 byte and y 2, so 3 * 4 = 12 bytes for four points.
        const std::uint64_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        const std::uint64_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        coordinateBytes += (x + y) * (repeat + 1);
        point += repeat + 1;
    }
    return !glyph.Overrun() && glyph.Has(at, coordinateBytes);
}

// Walks the glyphs depth first, from a composite into its parts, and remembers the result for
// each, so a part shared by many composites is checked once. The Walking state also exposes a
// glyph that contains itself.
class GlyphWalk {
public:
    GlyphWalk(std::span<const unsigned char> data, const Table& glyf, std::vector<std::uint64_t> starts,
              std::int32_t unitsPerEm)
        : data_(data),
          glyf_(glyf),
          starts_(std::move(starts)),
          state_(starts_.size(), State::Unseen),
          largestCoordinate_(4 * unitsPerEm) {}

    bool AllFit() {
        for (std::uint32_t g = 0; g + 1 < starts_.size(); ++g) {
            if (!Fits(g, 0)) return false;
        }
        return true;
    }

private:
    enum class State { Unseen, Walking, Fine };
    // Bounds the recursion of this walk: AllFit starts at depth 0, and depth 17 is refused.
    static constexpr int kMaxNesting = 16;

    bool Fits(std::uint32_t g, int depth) {
        // The index test comes first because a composite can name any 16-bit glyph number, and
        // state_ is indexed next. Finding a glyph still Walking means a cycle, as when glyph 5
        // uses 7 and 7 uses 5.
        if (g + 1 >= starts_.size() || depth > kMaxNesting || state_[g] == State::Walking) return false;
        if (state_[g] == State::Fine) return true;
        state_[g] = State::Walking;
        const bool fits = OutlineFits(g, depth);
        // A glyph that failed stays Walking, so any later visit would refuse it as well.
        state_[g] = fits ? State::Fine : State::Walking;
        return fits;
    }

    bool OutlineFits(std::uint32_t g, int depth) {
        // stb skips an empty glyph before reading anything of it.
        if (starts_[g] == starts_[g + 1]) return true;
        FontBytes glyph(data_, glyf_.offset + starts_[g], starts_[g + 1] - starts_[g]);
        // A negative count marks a composite glyph. In a glyph too short to hold it the count
        // reads as 0, and the next line refuses the glyph.
        const std::int32_t contours = glyph.S16(0);
        if (!glyph.Has(0, 10) || !BoxFits(glyph)) return false;
        if (contours >= 0) return SimpleGlyphFits(glyph, static_cast<std::uint32_t>(contours));
        return CompositeFits(glyph, depth);
    }

    /// Components: flags, glyph, two arguments, an optional transform; each part must itself fit.
    bool CompositeFits(FontBytes& glyph, int depth) {
        std::uint64_t at = 10;
        for (bool more = true; more;) {
            const std::uint32_t flags = glyph.U16(at);
            const std::uint32_t part = glyph.U16(at + 2);
            // Flag 1 makes the two arguments 16-bit instead of 8-bit. Flags 41 (32 + 8 + 1) give 4
            // + 4 bytes here and 2 for a single scale below, 10 in all, with another component
            // after it.
            at += 4 + ((flags & 1) ? 4 : 2);
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            // The arguments and transform are skipped without being read, so the overrun flag
            // alone would miss a last component that is cut short.
            if (glyph.Overrun() || !glyph.Has(0, at) || !Fits(part, depth + 1)) return false;
            more = (flags & 32) != 0;
        }
        return true;
    }

    /// The box stb sizes a glyph's bitmap by: ordered, and within a few em of the origin.
    bool BoxFits(FontBytes& glyph) const {
        const std::int32_t box[4] = {glyph.S16(2), glyph.S16(4), glyph.S16(6), glyph.S16(8)};
        for (const std::int32_t edge : box) {
            if (edge < -largestCoordinate_ || edge > largestCoordinate_) return false;
        }
        // Equal edges pass, so a box may have no width or height.
        return box[0] <= box[2] && box[1] <= box[3];
    }

    std::span<const unsigned char> data_;
    Table glyf_;
    std::vector<std::uint64_t> starts_;
    // Sized from starts_ in the constructor, so starts_ must stay declared before it.
    std::vector<State> state_;
    std::int32_t largestCoordinate_;
};

/// The segment search of format 4 steps by its header's search values, so they must be the ones its
/// segment count gives; each segment that maps through the glyph array must stay within the subtable.
bool SegmentMapFits(FontBytes& map, std::uint64_t at) {
    const std::uint64_t length = map.U16(at + 2);
    const std::uint32_t doubled = map.U16(at + 6);
    const std::uint32_t segments = doubled / 2;
    // The 16 bytes are the 14-byte header and a 2-byte gap after the first array; four arrays of 2
    // bytes per segment make up the 8.
    if (segments == 0 || !map.Has(at, length) || 16 + 8 * std::uint64_t{segments} > length) return false;
    std::uint32_t range = 2;
    std::uint32_t selector = 0;
    // Finds twice the largest power of two within the segment count. For 5 segments, doubled is
    // 10, range ends at 8 and selector at 2, and the header's shift must be 10 - 8 = 2.
    while (range * 2 <= doubled) {
        range *= 2;
        ++selector;
    }
    if (map.U16(at + 8) != range || map.U16(at + 10) != selector || map.U16(at + 12) != doubled - range) {
        return false;
    }
    for (std::uint32_t s = 0; s < segments; ++s) {
        const std::uint64_t end = map.U16(at + 14 + 2 * std::uint64_t{s});
        const std::uint64_t start = map.U16(at + 16 + doubled + 2 * std::uint64_t{s});
        const std::uint64_t rangeAt = 16 + 3 * std::uint64_t{doubled} + 2 * s;
        const std::uint64_t rangeOffset = map.U16(at + rangeAt);
        // A range offset counts from its own position in the subtable. With 5 segments, segment 0
        // has rangeAt 46; an offset of 10 and four characters need 46 + 10 + 6 + 2 = 64 bytes.
        // Testing end < start first keeps the subtraction from wrapping.
        if (rangeOffset != 0 && (end < start || rangeAt + rangeOffset + 2 * (end - start) + 2 > length)) {
            return false;
        }
    }
    return !map.Overrun();
}

bool CharacterMapFits(FontBytes cmap) {
    const std::uint32_t count = cmap.U16(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each 8-byte record ends with its subtable's offset, counted from the start of cmap.
        const std::uint64_t at = cmap.U32(4 + 8 * std::uint64_t{i} + 4);
        bool fits = true;
        switch (cmap.U16(at)) {
            case 0:
                fits = cmap.Has(at, 6 + 256);
                break;
            case 4:
                fits = SegmentMapFits(cmap, at);
                break;
            case 6:
                fits = cmap.Has(at, 10 + 2 * std::uint64_t{cmap.U16(at + 8)});
                break;
            case 12:
            case 13:
                // The group count has 32 bits, so it is widened before the multiplication, which
                // could otherwise wrap to a small size.
                fits = cmap.Has(at, 16 + 12 * std::uint64_t{cmap.U32(at + 12)});
                break;
            default:
                // stb maps nothing through other formats.
                break;
        }
        if (!fits || cmap.Overrun()) return false;
    }
    return !cmap.Overrun();
}

bool KerningFits(FontBytes kern) {
    // A kern table with no subtables, or whose first is not plain horizontal kerning, is one stb
    // ignores, so its pairs are not checked.
    if (kern.U16(2) < 1 || kern.U16(8) != 1) return !kern.Overrun();
    return kern.Has(0, 18 + 6 * std::uint64_t{kern.U16(10)}) && !kern.Overrun();
}

/// The largest index a coverage table can give.
std::optional<std::uint64_t> LargestCoverageIndex(FontBytes& gpos, std::uint64_t at) {
    const std::uint32_t count = gpos.U16(at + 2);
    switch (gpos.U16(at)) {
        case 1:
            if (!gpos.Has(at, 4 + 2 * std::uint64_t{count})) return std::nullopt;
            return count;
        case 2: {
            std::uint64_t largest = 0;
            for (std::uint32_t r = 0; r < count; ++r) {
                const std::uint64_t record = at + 4 + 6 * std::uint64_t{r};
                const std::uint64_t first = gpos.U16(record);
                const std::uint64_t last = gpos.U16(record + 2);
                // A range covering glyphs 40 to 45 with start index 10 reaches index 10 + 45 - 40
                // = 15. Ranges that run backwards are passed over, which also keeps the
                // subtraction from wrapping.
                if (last >= first) largest = std::max(largest, gpos.U16(record + 4) + last - first);
            }
            if (gpos.Overrun()) return std::nullopt;
            return largest;
        }
        default:
            return 0;
    }
}

bool ClassTableFits(FontBytes& gpos, std::uint64_t at) {
    switch (gpos.U16(at)) {
        case 1:
            return gpos.Has(at, 6 + 2 * std::uint64_t{gpos.U16(at + 4)});
        case 2:
            return gpos.Has(at, 4 + 6 * std::uint64_t{gpos.U16(at + 2)});
        default:
            return !gpos.Overrun();
    }
}

/// A pair adjustment subtable, as far as stb reads it (x advances of the first glyph only).
bool PairSubtableFits(FontBytes& gpos, std::uint64_t table) {
    const std::optional<std::uint64_t> largest = LargestCoverageIndex(gpos, table + gpos.U16(table + 2));
    if (!largest) return false;
    // Value formats 4 and 0 mean one x advance for the first glyph and nothing for the second.
    // That fixes the record sizes used below, 4 bytes per pair and 2 per class cell.
    if (gpos.U16(table + 4) != 4 || gpos.U16(table + 6) != 0) return !gpos.Overrun();
    if (gpos.U16(table) == 1) {
        const std::uint32_t pairSets = gpos.U16(table + 8);
        if (!gpos.Has(table + 10, 2 * (*largest + 1))) return false;
        for (std::uint32_t s = 0; s < pairSets && s <= *largest; ++s) {
            const std::uint64_t set = table + gpos.U16(table + 10 + 2 * std::uint64_t{s});
            // A pair set is a 2-byte count and 4 bytes per pair, so 12 pairs need 50 bytes.
            if (!gpos.Has(set, 2 + 4 * std::uint64_t{gpos.U16(set)})) return false;
        }
    } else if (gpos.U16(table) == 2) {
        if (!ClassTableFits(gpos, table + gpos.U16(table + 8)) ||
            !ClassTableFits(gpos, table + gpos.U16(table + 10))) {
            return false;
        }
        // The matrix has a cell for every pairing of a first and a second class: 20 by 30 classes
        // take 1200 bytes.
        const std::uint64_t cells = std::uint64_t{gpos.U16(table + 12)} * gpos.U16(table + 14);
        if (!gpos.Has(table + 16, 2 * cells)) return false;
    }
    return !gpos.Overrun();
}

bool PairPositioningFits(FontBytes gpos) {
    if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return !gpos.Overrun();
    const std::uint64_t list = gpos.U16(8);
    const std::uint32_t lookups = gpos.U16(list);
    for (std::uint32_t i = 0; i < lookups; ++i) {
        // Offsets nest: a lookup's counts from the list, a subtable's from its lookup.
        const std::uint64_t lookup = list + gpos.U16(list + 2 + 2 * std::uint64_t{i});
        // Type 2 is pair adjustment; lookups of other types are passed over unchecked.
        if (gpos.U16(lookup) != 2) continue;
        const std::uint32_t subtables = gpos.U16(lookup + 4);
        for (std::uint32_t s = 0; s < subtables; ++s) {
            if (!PairSubtableFits(gpos, lookup + gpos.U16(lookup + 6 + 2 * std::uint64_t{s}))) return false;
        }
    }
    return !gpos.Overrun();
}

}  // namespace

std::string CheckFontFile(std::span<const unsigned char> data) {
    // The collection header stb looks at first is 16 bytes long.
    if (data.size() < 16) return "too short for a font";
    const std::optional<std::uint64_t> fontOffset = FirstFontOffset(FontBytes(data, 0, data.size()));
    if (!fontOffset) return "not a TrueType font";
    const std::optional<Tables> tables = ReadDirectory(data, *fontOffset);
    if (!tables) return "its table directory reaches past the end of the file";
    // Must come before the lookups with at(), which throws for a missing table. FirstFontOffset
    // lets "OTTO" through, but such a file is refused here unless it has loca and glyf.
    for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        if (!tables->contains(needed)) return std::string("no ") + needed + " table";
    }
    // Gives a new view on each call, so an overrun in one check does not carry over to the next.
    const auto table = [&](const char* tag) { return Bytes(data, tables->at(tag)); };
    const std::optional<Layout> layout = ReadLayout(table("head"), table("maxp"), table("hhea"));
    if (!layout) return "damaged head, maxp or hhea table";
    if (!MetricsFit(table("hmtx"), *layout)) return "hmtx table shorter than its glyphs";
    std::vector<std::uint64_t> starts = GlyphStarts(table("loca"), tables->at("glyf").length, *layout);
    if (starts.empty()) return "loca table does not fit the glyphs";
    if (!GlyphWalk(data, tables->at("glyf"), std::move(starts), layout->unitsPerEm).AllFit()) {
        return "a glyph outline is damaged";
    }
    if (!CharacterMapFits(table("cmap"))) return "damaged cmap table";
    // kern and GPOS are optional, so they are checked only where the font has them.
    if (tables->contains("kern") && !KerningFits(table("kern"))) return "damaged kern table";
    if (tables->contains("GPOS") && !PairPositioningFits(table("GPOS"))) return "damaged GPOS table";
    return {};
}
