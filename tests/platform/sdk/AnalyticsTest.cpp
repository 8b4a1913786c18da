/*
 * Runs LocalAnalytics against real files in a temporary folder and reads back what it wrote, one
 * JSON object per line. Events are numbered by "seq" and also kept in memory, so the tests can
 * tell an event that was never counted from one that was counted but could not be written. They
 * cover the fields of each event kind, files that cannot be written, recovery afterwards, the size
 * limit and the timers. Log messages are counted to show that a lasting fault is reported once,
 * and the timers run on a clock the test sets by hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/TempDir.h"

using nlohmann::json;

namespace {

// A broken or half-written line makes the parser throw and so fails the test. A file that cannot
// be opened gives an empty list, which is why callers check the number of lines before indexing.
std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(json::parse(line));
    return lines;
}

// `report` works through the interface, and the braces in `fields` become a JSON object because
// each inner pair starts with a string.
struct EventCase {
    const char* name;
    std::function<void(IAnalytics&)> report;
    /// Fields the line must carry; a null value means the field must be absent.
    json fields;
};

TEST(LocalAnalytics, EveryEventKindIsOneJsonLineWithTheFieldsGiven) {
    // The amounts 4500 and 2.5 are exact as floats, so they equal the doubles in `fields`; a value
    // such as 0.1f would not.
    const std::vector<EventCase> cases = {
        {"progression start",
         [](IAnalytics& a) { a.AddProgressionEvent(ProgressionStatus::Start, "7"); },
         {{"category", "progression"},
          {"status", "Start"},
          {"progression01", "7"},
          {"progression02", nullptr},
          {"score", nullptr}}},
        {"progression with three names and a score",
         [](IAnalytics& a) {
             a.AddProgressionEvent(ProgressionStatus::Complete, "World", "Stage", "7", 120);
         },
         {{"status", "Complete"},
          {"progression01", "World"},
          {"progression02", "Stage"},
          {"progression03", "7"},
          {"score", 120}}},
        {"resource sink",
         [](IAnalytics& a) { a.AddResourceEvent(ResourceFlow::Sink, "Money", 4500.0f, "Default", "Money"); },
         {{"category", "resource"},
          {"flow", "Sink"},
          {"currency", "Money"},
          {"amount", 4500.0},
          {"itemType", "Default"},
          {"itemId", "Money"}}},
        {"failed ad without a duration",
         [](IAnalytics& a) {
             // No duration is passed, so the line must leave the field out rather than write a
             // zero that reads as a measured time.
             a.AddAdEvent(AdAction::FailedShow, AdType::RewardedVideo, "local", "levelFailedGet2x");
         },
         {{"category", "ads"},
          {"action", "FailedShow"},
          {"adType", "RewardedVideo"},
          {"sdkName", "local"},
          {"placement", "levelFailedGet2x"},
          {"durationMs", nullptr}}},
        {"shown ad with its duration",
         [](IAnalytics& a) {
             a.AddAdEvent(AdAction::Show, AdType::RewardedVideo, "local", "reward3xKey", 5016);
         },
         {{"action", "Show"}, {"placement", "reward3xKey"}, {"durationMs", 5016}}},
        {"design event with a value",
         [](IAnalytics& a) { a.AddDesignEvent("Store:Open", 2.5f); },
         {{"category", "design"}, {"eventId", "Store:Open"}, {"value", 2.5}}},
        {"design event alone",
         [](IAnalytics& a) { a.AddDesignEvent("Discover"); },
         {{"eventId", "Discover"}, {"value", nullptr}}},
    };

    TempDir dir;
    // The "prefs" folder is not made here, so writing the file depends on the analytics creating
    // it.
    const auto file = dir.path() / "prefs" / LocalAnalytics::kFileName;
    {
        // The block ends the object's life before the file is read, so every line has to be on
        // disk by then.
        LocalAnalytics analytics(file);
        analytics.SetCustomUserId("player-1");
        cases[0].report(analytics);  // before Initialize: kept, then sent by it
        analytics.Initialize();
        // The id is fixed by Initialize; the lines read below must all still say "player-1".
        analytics.SetCustomUserId("too-late");
        for (std::size_t i = 1; i < cases.size(); ++i)
            cases[i].report(analytics);
        EXPECT_TRUE(analytics.fileWorks());
        // One more than the cases, for the session start that Initialize adds.
        EXPECT_EQ(analytics.events().size(), cases.size() + 1);
    }

    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), cases.size() + 1);
    EXPECT_EQ(lines[0]["category"], "session_start");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const json& line = lines[i + 1];
        EXPECT_EQ(line["userId"], "player-1");
        // The session start takes the first place even though case 0 was reported before it, so
        // case 0 is on the second line with number 2.
        EXPECT_EQ(line["seq"], static_cast<int>(i) + 2);
        for (const auto& [key, value] : cases[i].fields.items()) {
            if (value.is_null()) {
                EXPECT_FALSE(line.contains(key)) << key;
            } else {
                // value() gives null for a missing key, so a lost field shows up as a plain
                // mismatch.
                EXPECT_EQ(line.value(key, json()), value) << key;
            }
        }
    }
}

TEST(LocalAnalytics, AFileThatCannotBeWrittenIsReportedOnceAndEventsGoOn) {
    TempDir dir;
    std::ofstream(dir.path() / "plain-file") << "x";
    // Opening a FIFO for writing would wait for a reader that never comes.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.jsonl").c_str(), 0644), 0);
    // The three fail at different steps: /dev/full opens but refuses the data, a folder cannot be
    // made beneath a plain file, and the FIFO has no reader.
    const std::vector<std::pair<const char*, std::filesystem::path>> cases = {
        {"full disk", "/dev/full"},
        {"folder that cannot be made", dir.path() / "plain-file" / "prefs" / LocalAnalytics::kFileName},
        {"FIFO in its place", dir.path() / "fifo.jsonl"},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        LocalAnalytics analytics(file);
        analytics.Initialize();
        for (int level = 1; level <= 3; ++level) {
            analytics.AddProgressionEvent(ProgressionStatus::Start, std::to_string(level));
        }
        EXPECT_FALSE(analytics.fileWorks());
        EXPECT_EQ(log.Count("analytics: cannot write"), 1);
        // The session start and three levels: events that could not be written are still kept in
        // memory.
        EXPECT_EQ(analytics.events().size(), 4u);
    }
}

// Each way of breaking the target is undone while the same object lives on, so it has to try the
// file again on a later event instead of giving up after the first failure.
TEST(LocalAnalytics, WritingResumesOnceTheFileWorksAgainWithNoLineSpoilt) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& folder)> breakIt;
        std::function<void(const std::filesystem::path& folder)> mendIt;
    };
    const Case cases[] = {
        {"folder taken by a plain file",
         [](const std::filesystem::path& folder) { std::ofstream(folder) << "x"; },
         [](const std::filesystem::path& folder) {
             std::filesystem::remove(folder);
             std::filesystem::create_directories(folder);
         }},
        {"FIFO in the file's place",
         [](const std::filesystem::path& folder) {
             // The folder must exist first, or the FIFO could not be made in it.
             std::filesystem::create_directories(folder);
             ::mkfifo((folder / LocalAnalytics::kFileName).c_str(), 0644);
         },
         [](const std::filesystem::path& folder) {
             std::filesystem::remove(folder / LocalAnalytics::kFileName);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path folder = dir.path() / "prefs";
        // Broken before the object exists, so the session start is already lost.
        c.breakIt(folder);
        LogCapture log;
        LocalAnalytics analytics(folder / LocalAnalytics::kFileName);
        analytics.Initialize();
        analytics.AddDesignEvent("while-broken");
        EXPECT_FALSE(analytics.fileWorks());
        c.mendIt(folder);
        // This event is the one that finds the file usable again, and it must itself be written,
        // not just noticed.
        analytics.AddDesignEvent("mended");
        analytics.AddDesignEvent("after");
        EXPECT_TRUE(analytics.fileWorks());
        EXPECT_EQ(log.Count("analytics: cannot write"), 1);
        EXPECT_EQ(log.Count("works again"), 1);
        const std::vector<json> lines = ReadLines(folder / LocalAnalytics::kFileName);
        // The session start and "while-broken" took numbers 1 and 2 and are not written later.
        // "mended" is 3 and "after" is 4, so a reader can see from the gap that events were lost.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["eventId"], "mended");
        EXPECT_EQ(lines[1]["seq"], 4);
    }
}

TEST(LocalAnalytics, PastItsSizeTheFileMovesAsideOnceAndTheLatestEventsAreKept) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / LocalAnalytics::kFileName;
    std::filesystem::path old = file;
    old += LocalAnalytics::kOldSuffix;
    constexpr std::size_t kLimit = 1000;
    LocalAnalytics analytics(file);
    analytics.SetMaxFileBytes(kLimit);
    analytics.Initialize();
    // Each line holds at least its category, event id and number, over 40 bytes, so 200 events
    // come to more than 8000. That fills the 1000 byte file several times over, and each move has
    // to replace the older file.
    for (int i = 0; i < 200; ++i)
        analytics.AddDesignEvent("Level:" + std::to_string(i));
    EXPECT_LE(std::filesystem::file_size(file), kLimit);
    EXPECT_LE(std::filesystem::file_size(old), kLimit);
    // Just the current and the old file may remain, however often the limit was reached.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    // The old file's lines lead straight on to the new file's, which ends with the latest event.
    std::vector<json> lines = ReadLines(old);
    const std::vector<json> latest = ReadLines(file);
    lines.insert(lines.end(), latest.begin(), latest.end());
    // Makes sure the loop below has neighbours to compare.
    ASSERT_GT(lines.size(), 2u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["seq"].get<int>(), lines[i - 1]["seq"].get<int>() + 1);
    EXPECT_EQ(lines.back()["eventId"], "Level:199");
}

TEST(LocalAnalytics, TimersCountOnlyTheirRunningTime) {
    int64_t now = 0;
    // The clock reads `now` by reference, so assigning to it is how time passes in this test.
    LocalAnalytics analytics({}, [&now] { return now; });
    analytics.StartTimer("ad");
    analytics.StartTimer("plain");
    analytics.StartTimer("restarted");
    now = 100;
    analytics.PauseTimer("ad");
    analytics.ResumeTimer("plain");  // not paused: no effect
    now = 250;
    analytics.PauseTimer("ad");  // already paused: no effect
    analytics.StartTimer("restarted");
    now = 400;
    analytics.ResumeTimer("ad");
    now = 450;
    // "ad" ran from 0 to 100 and from 400 to 450, so 100 + 50 = 150; had the second pause at 250
    // counted, the sum would be larger.
    EXPECT_EQ(analytics.StopTimer("ad"), 150);
    EXPECT_EQ(analytics.StopTimer("plain"), 450);
    // Starting it again at 250 threw away the earlier time: 450 - 250 = 200.
    EXPECT_EQ(analytics.StopTimer("restarted"), 200);
    EXPECT_EQ(analytics.StopTimer("ad"), 0) << "a stopped timer is gone";
}

}  // namespace
