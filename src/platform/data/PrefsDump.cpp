/*
 * Turns a Prefs::Peek of a folder into JSON text, with the header members first and then the
 * values.
 */
#include "platform/data/PrefsDump.h"

#include <nlohmann/json.hpp>

#include "platform/data/PrefsStore.h"

namespace {

nlohmann::ordered_json Entry(const std::string& key, const Prefs::Value& value) {
    // Indexed by the variant's alternative, so the order must match that of Prefs::Value.
    static constexpr const char* kTypes[] = {"int", "int64", "text"};
    nlohmann::ordered_json entry;
    entry["key"] = key;
    entry["type"] = kTypes[value.index()];
    std::visit([&entry](const auto& v) { entry["value"] = v; }, value);
    return entry;
}

}  // namespace

std::string DumpPrefs(const std::filesystem::path& dir) {
    const Prefs::Snapshot snapshot = Prefs::Peek(dir);
    nlohmann::ordered_json head;
    head["file"] = nullptr;
    if (!snapshot.usedFile.empty()) head["file"] = snapshot.usedFile.string();
    head["problems"] = snapshot.problems;
    // One value per line keeps a long store readable.
    std::string out = head.dump();
    // Takes off the head object's closing brace so that the values array can be appended by hand;
    // the final append puts it back.
    out.pop_back();
    out += ",\"values\":[";
    const char* separator = "\n  ";
    for (const auto& [key, value] : snapshot.values) {
        out += separator + Entry(key, value).dump();
        separator = ",\n  ";
    }
    out += snapshot.values.empty() ? "]}" : "\n]}";
    return out;
}
