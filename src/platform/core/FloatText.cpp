/*
 * Parses text into a float and writes a float as its shortest round-trip text, with the
 * implementation chosen at compile time: strtof and fmt under Emscripten, charconv elsewhere.
 * Parsing succeeds only when the whole text is one number in range.
 */
#include "platform/core/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

namespace float_text_detail {

#ifndef __EMSCRIPTEN__
std::optional<float> ParseWithCharconv(std::string_view text) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure: "1.5x" leaves end on the x and gives nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double ShortestWithCharconv(float f) {
    const std::string text = TextWithCharconv(f);
    double shortest = 0.0;
    // Read as a double, so 0.1f becomes the double 0.1 rather than the widened float.
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

std::string TextWithCharconv(float f) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, f);
    // to_chars writes no terminating zero, so the length comes from written.ptr.
    return std::string(text, written.ptr);
}
#endif

std::optional<float> ParseWithCLibrary(std::string_view text) {
    // strtof also takes leading blanks, a plus sign and hexadecimal, which from_chars does not.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != text.npos)
        return std::nullopt;
    // strtof needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtof does not clear errno on success, so an ERANGE left by an earlier call would reject a
    // good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return value;
}

double ShortestWithFmt(float f) {
    return std::strtod(TextWithFmt(f).c_str(), nullptr);
}

std::string TextWithFmt(float f) {
    // fmt writes a float as the shortest text that reads back as the same float.
    return fmt::format("{}", f);
}

}  // namespace float_text_detail

std::optional<float> ParseFloat(std::string_view text) {
#ifdef __EMSCRIPTEN__
    return float_text_detail::ParseWithCLibrary(text);
#else
    return float_text_detail::ParseWithCharconv(text);
#endif
}

double ShortestDouble(float f) {
#ifdef __EMSCRIPTEN__
    return float_text_detail::ShortestWithFmt(f);
#else
    return float_text_detail::ShortestWithCharconv(f);
#endif
}

std::string FloatToText(float f) {
#ifdef __EMSCRIPTEN__
    return float_text_detail::TextWithFmt(f);
#else
    return float_text_detail::TextWithCharconv(f);
#endif
}
