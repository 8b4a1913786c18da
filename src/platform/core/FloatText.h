#pragma once
// Floats to and from text without the locale: the whole of `text` must be the number, and a float
// written for JSON is the shortest double that reads back as the same float. std::from_chars and
// std::to_chars do this where the standard library has them for floating point; the browser
// build's library lacks them and uses the C library and fmt instead (both paths are built on
// every platform, so the tests hold them to the same answers).

#include <optional>
#include <string>
#include <string_view>

/// The float `text` spells, or nothing when any of it is not part of a number.
std::optional<float> ParseFloat(std::string_view text);
/// The shortest decimal that reads back as `f`, as a double (so JSON shows 0.1, not 0.100000001).
double ShortestDouble(float f);
/// The shortest text that ParseFloat reads back as `f`.
std::string FloatToText(float f);

namespace float_text_detail {
std::optional<float> ParseWithCharconv(std::string_view text);
double ShortestWithCharconv(float f);
std::string TextWithCharconv(float f);
std::optional<float> ParseWithCLibrary(std::string_view text);
double ShortestWithFmt(float f);
std::string TextWithFmt(float f);
}  // namespace float_text_detail
