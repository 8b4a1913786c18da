#pragma once
// Opens links in the system browser (SDL_OpenURL). Only http and https links are opened; anything
// else (file:, javascript:, a bare path) is refused with a log line. Headless runs and tests use the
// recording mode, in which accepted links are only kept. Main thread only.

#include <string>
#include <string_view>
#include <vector>

class Browser {
public:
    enum class Mode {
        /// Accepted links are only kept in opened() (the default).
        Record,
        /// Accepted links go to the system browser, and are kept too.
        System,
    };

    static void SetMode(Mode mode);
    /// True when `url` was accepted (and, in System mode, handed to the browser).
    static bool OpenURL(const std::string& url);
    /// An http:// or https:// link with a host and no spaces or control characters.
    static bool IsWebLink(std::string_view url);
    /// Links accepted so far, oldest first.
    static const std::vector<std::string>& opened();
    static void ClearOpened();
};
