/*
 * Checks which links Browser::OpenURL accepts, using the record mode and comparing the recorded
 * links with the accepted ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/Browser.h"
#include "platform/sdk/LogCapture.h"

namespace {

TEST(Browser, OnlyHttpAndHttpsLinksAreOpened) {
    // The scheme matches in either letter case, the host must not be empty, and a space or newline
    // refuses the link.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Page?x=1#top", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"www.example.com", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nsecond-line", false},
        {"", false},
    };
    Browser::SetMode(Browser::Mode::Record);
    Browser::ClearOpened();
    LogCapture log;
    std::vector<std::string> accepted;
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url);
        // The capture spans the whole table, so each case compares with the count before it: one
        // more message for a refusal, none otherwise.
        const int refusalsBefore = log.Count("browser: refused");
        EXPECT_EQ(Browser::OpenURL(url), opens);
        EXPECT_EQ(log.Count("browser: refused"), refusalsBefore + (opens ? 0 : 1));
        if (opens) accepted.push_back(url);
    }
    EXPECT_EQ(Browser::opened(), accepted);
    Browser::ClearOpened();
}

}  // namespace
