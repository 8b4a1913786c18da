/*
 * Checks links before they leave the game, keeps those it accepts and, in System mode, passes them
 * to SDL. OpenURL and OpenShippedPage each apply their own check and then meet in Hand, the single
 * place that records and opens. The mode and the list of links live in the engine context, so the
 * static methods share them.
 */
#include "platform/sdk/Browser.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

#include "platform/core/EngineContext.h"

namespace {

/// The engine context's part behind Browser.
struct Links {
    Browser::Mode mode = Browser::Mode::Record;
    std::vector<std::string> opened;
};

Links& State() {
    return EngineContext::Part<Links>();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test comes first because std::equal reads as many characters of the text as the
    // prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts keep bytes above 0x7F from reaching tolower as negative values, which
               // it does not accept.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

void Browser::SetMode(Mode mode) {
    State().mode = mode;
}

bool Browser::IsWebLink(std::string_view url) {
    static constexpr std::array<std::string_view, 2> kSchemes = {"https://", "http://"};
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects the space and the control characters, line breaks included; bytes from 0x80 up
        // pass.
        return byte <= 0x20 || byte == 0x7F;
    });
    if (!clean) return false;
    for (std::string_view scheme : kSchemes) {
        if (StartsWithNoCase(url, scheme)) {
            const std::string_view rest = url.substr(scheme.size());
            return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
        }
    }
    return false;
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        spdlog::warn("browser: refused to open \"{}\": only http and https links are opened", url);
        return false;
    }
    Hand(url);
    return true;
}

bool Browser::IsPageName(std::string_view name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
    // With no slash allowed and no leading dot, neither a path nor ".." can pass, so the name
    // cannot lead out of the folder it is joined to.
    return plain && !name.empty() && name.size() <= 64 && name.front() != '.';
}

std::string Browser::FileLink(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link = "file://";
    const std::string path = file.generic_string();
    // A drive letter ("C:/...") still needs the empty host's slash.
    if (path.empty() || path.front() != '/') link += '/';
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/._~-:").find(c) != std::string_view::npos) {
            link += c;
        } else {
            link += '%';
            link += kHex[byte >> 4];
            link += kHex[byte & 0xF];
        }
    }
    return link;
}

bool Browser::OpenShippedPage(std::string_view name, const std::filesystem::path& folder) {
    if (!IsPageName(name)) {
        spdlog::warn("browser: refused to open \"{}\": a shipped page is named by a plain file name", name);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page sits beside the game's own page, so its name alone is the link.
    static_cast<void>(folder);
    Hand(std::string(name));
#else
    std::error_code error;
    // The link needs an absolute path. The error_code overloads report a failure through the value
    // instead of throwing, and a failure is treated like a missing page.
    const std::filesystem::path page = std::filesystem::absolute(folder / name, error);
    if (error || !std::filesystem::is_regular_file(page, error)) {
        spdlog::warn("browser: the game's data has no page {}", (folder / name).string());
        return false;
    }
    Hand(FileLink(page));
#endif
    return true;
}

void Browser::Hand(const std::string& url) {
    Links& links = State();
    // Recorded before the browser is tried, so a link SDL fails to open still stays in the list
    // and its caller still returns true.
    links.opened.push_back(url);
    if (links.mode == Mode::System && SDL_OpenURL(url.c_str()) != 0) {
        spdlog::warn("browser: could not open {}: {}", url, SDL_GetError());
    }
}

const std::vector<std::string>& Browser::opened() {
    return State().opened;
}

void Browser::ClearOpened() {
    State().opened.clear();
}
