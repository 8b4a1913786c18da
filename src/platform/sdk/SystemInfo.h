#pragma once
// Facts about the device that the quality rules and analytics read: a unique device id kept in the
// player's data folder, the memory size, and (set here into Application) the platform kind. The
// screen size the device reports is Screen::reportedWidth/Height (the --screen flag overrides it).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineContext.h"

/// The engine context's part behind SystemInfo.
struct SystemInfoState {
    std::string deviceUniqueIdentifier;
    int systemMemorySize = 0;
    char decimalSeparator = '.';
    std::vector<std::string> preferredLanguages;
    std::string runLanguage;
};

class SystemInfo {
public:
    static constexpr std::string_view kDeviceIdFile = "device_id";

    /// 32 lowercase hex digits (128 random bits) made once per data folder; empty before Open.
    static inline std::string& deviceUniqueIdentifier =
        EngineContext::Part<SystemInfoState>().deviceUniqueIdentifier;
    /// System memory in megabytes, from SDL at Open; tests may set it.
    static inline int& systemMemorySize = EngineContext::Part<SystemInfoState>().systemMemorySize;
    /// The device locale's decimal separator, from the environment at Open; default '.'; tests may set it.
    static inline char& decimalSeparator = EngineContext::Part<SystemInfoState>().decimalSeparator;
    /// The device's languages, most preferred first, as ISO 639 codes ("de", "pt"), from SDL at Open
    /// (natively the system's settings, in a browser navigator.languages); tests may set it.
    static inline std::vector<std::string>& preferredLanguages =
        EngineContext::Part<SystemInfoState>().preferredLanguages;
    /// A language asked for on the command line for this run only (--language), or empty.
    static inline std::string& runLanguage = EngineContext::Part<SystemInfoState>().runLanguage;

    /// Reads the device id from `prefsDir`/device_id, or makes one and stores it there; a file that
    /// cannot be read or written leaves a fresh id in memory (logged). An empty `prefsDir` keeps the
    /// id in memory only. Also reads the memory size, the decimal separator and the preferred languages and
    /// sets Application::platform and isEditor.
    static void Open(const std::filesystem::path& prefsDir);
    /// A fresh random 128-bit id as 32 lowercase hex digits.
    static std::string NewDeviceId();
    static bool IsDeviceId(std::string_view text);
};
