#pragma once
// Opens links in the system browser (SDL_OpenURL). Only http and https links are opened; anything
// else (file:, javascript:, a bare path) is refused with a log line. The one exception is a page the
// game ships (its privacy policy), opened by file name from the game's own data. Headless runs and tests use
// the recording mode, in which accepted links are only kept. Main thread only.

#include <filesystem>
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
    /// Opens a page shipped with the game by its plain file name (letters, digits, '.', '-', '_'):
    /// natively the file of that name in `folder`, the game's data, as a file:// link; in the browser
    /// build the page of that name beside the game's own page. False, with a log line, for a name
    /// that is not a plain file name or a page the folder lacks.
    static bool OpenShippedPage(std::string_view name, const std::filesystem::path& folder);
    /// A plain file name: 1 to 64 letters, digits, '.', '-', '_', not starting with '.'.
    static bool IsPageName(std::string_view name);
    /// The file:// link of an absolute path, its bytes outside [A-Za-z0-9/._~:-] percent-encoded.
    static std::string FileLink(const std::filesystem::path& file);
    /// Links accepted so far, oldest first.
    static const std::vector<std::string>& opened();
    static void ClearOpened();

private:
    /// Keeps `url` and, in System mode, gives it to the system browser.
    static void Hand(const std::string& url);
};
