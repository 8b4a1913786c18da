/*
 * Matches the whole line against a won pattern, then a failed one, and fills the result from the
 * captured groups.
 */
#include "scenario/LevelLine.h"

#include <regex>

std::optional<LevelLine> ParseLevelLine(const std::string& line) {
    static const std::regex won(
        R"(^level (\d+): won .* paid=(\d+)( combos=\d+ smashes=\d+ breaks=\d+ short=[01])$)");
    static const std::regex failed(
        R"(^level (\d+): failed at=[-0-9.]+ time=[0-9.]+( skipped)?( combos=\d+ smashes=\d+ breaks=\d+ short=[01])$)");
    std::smatch match;
    if (std::regex_match(line, match, won))
        return LevelLine{std::stoi(match[1]), true, false, std::stoi(match[2])};
    // Group 2 is optional, so whether it matched tells a skipped level from a plain fail; paid
    // stays 0.
    if (std::regex_match(line, match, failed))
        return LevelLine{std::stoi(match[1]), false, match[2].matched, 0};
    return std::nullopt;
}
