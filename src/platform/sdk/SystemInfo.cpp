#include "platform/sdk/SystemInfo.h"

#include <SDL2/SDL_cpuinfo.h>
#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_platform.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <locale>
#include <random>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/data/AtomicFile.h"

namespace {

constexpr std::size_t kIdDigits = 32;

RuntimePlatform PlatformKind() {
    const std::string_view name = SDL_GetPlatform();
    if (name == "Windows") return RuntimePlatform::WindowsPlayer;
    if (name == "Mac OS X") return RuntimePlatform::OSXPlayer;
    if (name == "Android") return RuntimePlatform::Android;
    if (name == "iOS") return RuntimePlatform::IPhonePlayer;
    return RuntimePlatform::LinuxPlayer;
}

// The id and its newline; anything longer is not an id. Read like the saved data, so a FIFO or device
// in its place cannot hang the start.
std::string ReadId(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    if (AtomicFile::Read(file, kIdDigits + 1, text, error) != AtomicFile::ReadStatus::Ok) return {};
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string DeviceIdIn(const std::filesystem::path& prefsDir) {
    if (prefsDir.empty()) return SystemInfo::NewDeviceId();
    const std::filesystem::path file = prefsDir / SystemInfo::kDeviceIdFile;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string stored = ReadId(file);
        if (SystemInfo::IsDeviceId(stored)) return stored;
        spdlog::warn("device id: {} does not hold an id; making a new one", file.string());
    }
    std::string id = SystemInfo::NewDeviceId();
    // Synced and renamed into place, so neither a crash nor a full disk leaves a partial id or temp file.
    std::string error;
    std::filesystem::create_directories(prefsDir, ec);
    if (!AtomicFile::Write(file, id + "\n", error)) {
        spdlog::warn("device id: {}; this run uses an id kept in memory", error);
    }
    return id;
}

/// The environment's locale; a locale the system does not know (a bad LANG) reads as the default '.'.
char LocaleDecimalSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::runtime_error&) {
        return '.';
    }
}

/// The languages of SDL's preferred locales in their order, without the country ("pt" of "pt_BR").
std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    for (const SDL_Locale* locale = locales; locale && locale->language; ++locale)
        languages.emplace_back(locale->language);
    SDL_free(locales);
    return languages;
}

}  // namespace

void SystemInfo::Open(const std::filesystem::path& prefsDir) {
    deviceUniqueIdentifier = DeviceIdIn(prefsDir);
    systemMemorySize = SDL_GetSystemRAM();
    decimalSeparator = LocaleDecimalSeparator();
    preferredLanguages = PreferredLanguages();
    Application::platform = PlatformKind();
    Application::isEditor = false;
}

std::string SystemInfo::NewDeviceId() {
    std::random_device entropy;
    std::string id;
    id.reserve(kIdDigits);
    for (std::size_t word = 0; word < kIdDigits / 8; ++word) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(entropy()));
        id += digits;
    }
    return id;
}

bool SystemInfo::IsDeviceId(std::string_view text) {
    return text.size() == kIdDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) &&
                      !std::isupper(static_cast<unsigned char>(c));
           });
}
