#pragma once
// Builds saved-data files by hand, with the format's checksum written out independently of the store,
// so a change to the format shows up in the tests.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

inline std::string Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return hex;
}

/// A prefs file around `dataText` whose checksum is right (as far as the JSON library can read it).
inline std::string FileWith(const std::string& dataText, int format = 1) {
    const auto data = nlohmann::json::parse(dataText, nullptr, false);
    const std::string checksum = Fnv1a64(data.is_discarded() ? dataText : data.dump());
    return R"({"format":)" + std::to_string(format) + R"(,"checksum":")" + checksum + R"(","data":)" +
           dataText + "}";
}
