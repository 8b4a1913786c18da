#pragma once
// Parses the JSON text of designer data and stored records. Besides syntax errors it refuses a
// number beyond double range ("z": 1e400) with the JSON path where the number stands, where the
// JSON library would throw its out-of-range error past a caller that expects only parse errors.

#include <string>

#include <nlohmann/json.hpp>

namespace json_text {

/// Parses `text`, with // and /* */ comments when `comments`. On failure `out` is unchanged and
/// `error` is one line: "line 3, column 9: syntax error ..." or "/placements/2/z: number out of
/// range (1e400)".
bool Parse(const std::string& text, bool comments, nlohmann::json& out, std::string& error);

}  // namespace json_text
