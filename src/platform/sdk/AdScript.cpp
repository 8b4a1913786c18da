/*
 * Turns an option's text into its enum value by an exact, case-sensitive match against a small
 * table, so "Finish" or "skip " gives no value.
 */
#include "platform/sdk/AdScript.h"

#include <array>
#include <utility>

std::optional<AdScript> ParseAdScript(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, AdScript>, 4> kNames = {{
        {"finish", AdScript::Finish},
        {"skip", AdScript::Skip},
        {"fail", AdScript::Fail},
        {"unready", AdScript::Unready},
    }};
    for (const auto& [name, script] : kNames) {
        if (name == text) return script;
    }
    return std::nullopt;
}
