/*
 * Checks which web links and shipped pages are opened and which are refused. Both tests put
 * Browser in its Record mode, then compare the list it keeps of opened links with the refusals
 * caught by LogCapture. That list is shared static state, so each test clears it at its start and
 * again at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/Browser.h"
#include "platform/sdk/LogCapture.h"

namespace {

TEST(Browser, OnlyHttpAndHttpsLinksAreOpened) {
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
        // The capture gathers messages over the whole loop, so each case compares the count before
        // and after: a refused link must add exactly one message, an accepted one none.
        const int refusalsBefore = log.Count("browser: refused");
        EXPECT_EQ(Browser::OpenURL(url), opens);
        EXPECT_EQ(log.Count("browser: refused"), refusalsBefore + (opens ? 0 : 1));
        if (opens) accepted.push_back(url);
    }
    EXPECT_EQ(Browser::opened(), accepted);
    Browser::ClearOpened();
}

// A page the game ships opens by plain file name only, from the folder given, as a file:// link with
// its odd bytes encoded; a name that reaches out of the folder, or a page the folder lacks, is refused.
TEST(Browser, ShippedPagesOpenByPlainNameFromTheGamesData) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "ringroll browser test/data";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the page is on disk
    // before it is asked for.
    std::ofstream(folder / "privacy.html") << "<html></html>";
    Browser::SetMode(Browser::Mode::Record);
    Browser::ClearOpened();
    LogCapture log;
    EXPECT_TRUE(Browser::OpenShippedPage("privacy.html", folder));
    ASSERT_EQ(Browser::opened().size(), 1u);
    const std::string& link = Browser::opened().front();
    EXPECT_EQ(link.rfind("file:///", 0), 0u) << link;
    EXPECT_NE(link.find("ringroll%20browser%20test/data/privacy.html"), std::string::npos) << link;

    for (const char* name :
         {"../privacy.html", "/etc/passwd", ".hidden", "", "privacy.html?x=1", "sub/privacy.html"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Browser::OpenShippedPage(name, folder));
    }
    EXPECT_FALSE(Browser::OpenShippedPage("missing.html", folder));
    // The six names in the loop are refused for their form. missing.html has an acceptable form
    // but no file, so it is logged with the other message and must leave this count at 6.
    EXPECT_EQ(log.Count("browser: refused"), 6);
    EXPECT_EQ(log.Count("has no page"), 1);
    EXPECT_EQ(Browser::opened().size(), 1u);
    Browser::ClearOpened();
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
