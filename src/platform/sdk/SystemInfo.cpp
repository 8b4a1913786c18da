#include "platform/sdk/SystemInfo.h"

#include <SDL2/SDL_cpuinfo.h>
#include <SDL2/SDL_platform.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

#include "platform/core/Application.h"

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

std::string ReadId(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string text;
    std::getline(stream, text);
    return text;
}

// Writes through a temp file and a rename, so a crash never leaves half an id behind.
bool WriteId(const std::filesystem::path& file, const std::string& id) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream stream(temp, std::ios::trunc);
        stream << id << '\n';
        stream.close();
        if (!stream) return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (!ec) return true;
    std::filesystem::remove(temp, ec);
    return false;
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
    if (!WriteId(file, id)) {
        spdlog::warn("device id: cannot write {}; this run uses an id kept in memory", file.string());
    }
    return id;
}

}  // namespace

void SystemInfo::Open(const std::filesystem::path& prefsDir) {
    deviceUniqueIdentifier = DeviceIdIn(prefsDir);
    systemMemorySize = SDL_GetSystemRAM();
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
