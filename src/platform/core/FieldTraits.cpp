/*
 * Turns JSON numbers, arrays and colour strings into floats and colours, and floats back into
 * short JSON numbers. The readers throw FieldError on a wrong shape or range, so a caller never
 * receives a partly read value.
 */
#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/core/FloatText.h"

namespace field_detail {

float ReadFloat(const nlohmann::json& j) {
    Expect<float>(j.is_number(), "a number");
    double d = j.get<double>();
    // The limit lies below the largest float, about 3.4e38, so the cast stays finite; 1e39 is
    // refused.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) throw FieldError("number out of range");
    return static_cast<float>(d);
}

std::vector<float> ReadFloats(const nlohmann::json& j, size_t count, const char* what) {
    Expect<float>(j.is_array() && j.size() == count, what);
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
        try {
            out.push_back(ReadFloat(j[i]));
        } catch (FieldError& e) {
            // Each level puts its own step in front: a bad second element gives "/1", which a
            // struct field named pos turns into "/pos/1".
            e.path = "/" + std::to_string(i) + e.path;
            throw;
        }
    }
    return out;
}

double FloatForJson(float f) {
    const double shortest = ShortestDouble(f);
    // The digits are shortest for a float, so the detour through double is checked; if it misses
    // f, the exact widened value is used.
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

nlohmann::ordered_json FloatsForJson(std::initializer_list<float> values) {
    auto out = nlohmann::ordered_json::array();
    for (float v : values)
        out.push_back(FloatForJson(v));
    return out;
}

std::string QuotedList(const std::vector<std::string_view>& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ", ";
        out += '"';
        out += name;
        out += '"';
    }
    return out;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ParseHexColor(const std::string& text) {
    const char* bad = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw FieldError(bad);
    Color c{0.0f, 0.0f, 0.0f, 1.0f};
    // "#FF8000" runs k = 0 to 2 and gives 1.0, 0.502, 0.0 with alpha left at 1; nine characters
    // add k = 3, which overwrites alpha.
    for (size_t k = 0; 2 * k + 1 < text.size(); ++k) {
        int hi = HexDigit(text[1 + 2 * k]);
        int lo = HexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) throw FieldError(bad);
        c[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

}  // namespace

Color ReadColor(const nlohmann::json& j) {
    if (j.is_string()) return ParseHexColor(j.get<std::string>());
    Expect<Color>(j.is_array() && (j.size() == 3 || j.size() == 4), "a colour [r, g, b(, a)] or \"#RRGGBB\"");
    auto f = ReadFloats(j, j.size(), "a colour");
    return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

}  // namespace field_detail
