/*
 * Checks a link by its text alone, records it if it passes and, in System mode, hands it to SDL.
 * The mode and the history sit together in one part of the engine context, reached through
 * State().
 */
#include "platform/sdk/Browser.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>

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
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The cast matters because std::tolower is undefined for negative char values other
               // than EOF.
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
        // Covers the control characters, the space and DEL; bytes from 0x80 up pass.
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
    Links& links = State();
    // Recorded before the browser is tried, so a failed SDL_OpenURL still leaves the link in the
    // history and returns true.
    links.opened.push_back(url);
    if (links.mode == Mode::System && SDL_OpenURL(url.c_str()) != 0) {
        spdlog::warn("browser: could not open {}: {}", url, SDL_GetError());
    }
    return true;
}

const std::vector<std::string>& Browser::opened() {
    return State().opened;
}

void Browser::ClearOpened() {
    State().opened.clear();
}
