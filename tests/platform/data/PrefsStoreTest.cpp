/*
 * Drives the saved-data store against real files in a temporary folder: values written and read
 * back, refused input, saves held back by batches, a process killed while saving, damaged files,
 * and disks that refuse writes. The fixture gives each test its own folder and swaps the default
 * spdlog logger for a counting one, so tests can check how often the store warns as well as what
 * it loads. Many tests follow one path: save a good main file and backup, harm one of them, open
 * the folder with a new store, then look at the values, the log counts and the files left behind.
 * Only one store at a time may save to a folder, so the lifetime and order of the Prefs objects
 * matter throughout.
 */
#include "platform/data/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "platform/data/PrefsFileText.h"

namespace {

namespace fs = std::filesystem;
using AtomicFile::WriteStage;

// Counts log lines by level, so tests can tell "warned once" from "warned every time".
class CountingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Takes the mutex that base_sink holds while it delivers a message, so a count is never read
    // in the middle of an update.
    int Count(spdlog::level::level_enum level) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[level];
    }
    // Tests that loop over cases call this after preparing the files and before the Open under
    // test, so that only that Open's messages are counted.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int& count : counts_)
            count = 0;
    }

protected:
    // base_sink::log already holds mutex_ here. Locking it again would deadlock, because
    // std::mutex is not recursive.
    void sink_it_(const spdlog::details::log_msg& msg) override { ++counts_[msg.level]; }
    void flush_() override {}

private:
    // Indexed by level value; n_levels is one past the highest level, so each level has a slot.
    int counts_[spdlog::level::n_levels] = {};
};

// Reads in binary so that comparisons are byte for byte, NUL bytes included. A missing file reads
// as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream closes on return, so the bytes are there for the
// next reader; the folder must already exist.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so it needs a writable buffer, and `pattern`
        // holds the finished path afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Keeps the old logger so TearDown can put it back; otherwise later tests would go on
        // logging into this test's sink.
        previousLogger_ = spdlog::default_logger();
        log_ = std::make_shared<CountingSink>();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("prefs-test", log_));
    }

    void TearDown() override {
        spdlog::set_default_logger(previousLogger_);
        std::error_code ignored;
        // A test may have left the folder at 0555, in which remove_all could not delete entries,
        // so the owner's rights come back first. The error_code overloads keep cleanup from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    int Warnings() { return log_->Count(spdlog::level::warn); }
    int Errors() { return log_->Count(spdlog::level::err); }

    // Names of the files in `dir` that contain `part`.
    static std::vector<std::string> Matching(const fs::path& dir, std::string_view part) {
        // Lists only the top level, in no particular order, so callers check the number of names
        // before they use the first one.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        return names;
    }

    // A folder whose backup holds coins 1 and whose main file holds coins 2 (both skin "blue").
    static std::string MakeSavedPair(const fs::path& dir) {
        // The second save is what turns the first file into the backup. `dir` need not exist
        // beforehand. The store is destroyed on return, which frees the folder for the caller's
        // own store, and the returned bytes are those of the main file with coins 2.
        Prefs prefs;
        prefs.Open(dir);
        prefs.SetInt("coins", 1);
        prefs.SetString("skin", "blue");
        EXPECT_TRUE(prefs.Save());
        prefs.SetInt("coins", 2);
        EXPECT_TRUE(prefs.Save());
        return ReadFile(prefs.FilePath());
    }

    fs::path dir_;
    // Shared with the logger; kept here by its own type so tests can read and reset the counts.
    std::shared_ptr<CountingSink> log_;
    std::shared_ptr<spdlog::logger> previousLogger_;
};

TEST_F(PrefsStoreTest, ValuesSurviveReopening) {
    // The explicit length matters: built from the bare literal, the string would stop at the NUL
    // and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        // The block ends this store before the next one opens, so the values below must come from
        // disk and the folder is free to be saved to again.
        Prefs prefs;
        prefs.Open(dir_);
        EXPECT_EQ(prefs.GetInt("coins"), 0);
        EXPECT_EQ(prefs.GetString("skin"), "");
        EXPECT_FALSE(prefs.HasKey("coins"));

        EXPECT_TRUE(prefs.SetInt("coins", -42));
        EXPECT_TRUE(prefs.SetInt("level", INT_MAX));
        EXPECT_TRUE(prefs.SetInt64("best", INT64_MIN));
        EXPECT_TRUE(prefs.SetString("skin", "ring \"gold\"\n\u2713"));
        EXPECT_TRUE(prefs.SetString(withNul, withNul));
        EXPECT_TRUE(prefs.SetString("", "empty key"));
        EXPECT_TRUE(prefs.SetString("gone", "soon"));
        prefs.DeleteKey("gone");
        EXPECT_TRUE(prefs.SetString("kind", "text"));
        EXPECT_TRUE(prefs.SetInt("kind", 3));
        ASSERT_TRUE(prefs.Save());
    }

    Prefs reopened;
    reopened.Open(dir_);
    EXPECT_TRUE(reopened.LoadWarning().empty());
    EXPECT_EQ(reopened.GetInt("coins"), -42);
    EXPECT_EQ(reopened.GetInt("level"), INT_MAX);
    EXPECT_EQ(reopened.GetInt64("best"), INT64_MIN);
    EXPECT_EQ(reopened.GetString("skin"), "ring \"gold\"\n\u2713");
    EXPECT_EQ(reopened.GetString(withNul), withNul);
    EXPECT_EQ(reopened.GetString(""), "empty key");
    EXPECT_FALSE(reopened.HasKey("gone"));
    // A key holds one kind of value: the last one set.
    EXPECT_EQ(reopened.GetInt("kind"), 3);
    // The fallback "none" tells a missing text apart from a stored empty one.
    EXPECT_EQ(reopened.GetString("kind", "none"), "none");
    // Ints widen to int64 reads; int64 values never narrow into int reads.
    EXPECT_EQ(reopened.GetInt64("coins"), -42);
    // "best" holds INT64_MIN, which does not fit an int, so the caller's fallback 5 comes back
    // instead of a truncated number.
    EXPECT_EQ(reopened.GetInt("best", 5), 5);

    reopened.DeleteAll();
    ASSERT_TRUE(reopened.Save());
    Prefs emptied;
    emptied.Open(dir_);
    EXPECT_FALSE(emptied.HasKey("coins"));
    EXPECT_FALSE(emptied.HasKey(""));
    // `emptied` opened while `reopened` still held the folder. The store logs that as an error,
    // not a warning, so the count stays 0.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PrefsStoreTest, RefusesWhatTheFileCouldNotHoldAndStillSaves) {
    const std::string longestKey(Prefs::kMaxKeyBytes, 'k');
    const std::string longestText(Prefs::kMaxTextBytes, 't');
    struct Case {
        const char* name;
        std::string key;
        std::string text;
    };
    // Each row breaks one rule. The lengths are one byte past the limit. \xc0\xaf spells '/' in
    // two bytes instead of one, \xed\xa0\x80 is U+D800, \xe2\x9c is the first two of three bytes,
    // and \xf4\x90\x80\x80 works out to U+110000, one past the last code point.
    const Case refused[] = {
        {"key too long", std::string(Prefs::kMaxKeyBytes + 1, 'k'), "x"},
        {"text too long", "k", std::string(Prefs::kMaxTextBytes + 1, 't')},
        {"key not UTF-8", "\xff", "x"},
        {"overlong UTF-8 text", "k", "\xc0\xaf"},
        {"surrogate in text", "k", "\xed\xa0\x80"},
        {"cut-off UTF-8 text", "k", "\xe2\x9c"},
        {"code point past U+10FFFF", "k", "\xf4\x90\x80\x80"},
    };
    Prefs prefs;
    prefs.Open(dir_);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(prefs.SetString(c.key, c.text));
        // Most rows share the key "k", so a refused value that was stored after all would show up
        // here at once.
        EXPECT_FALSE(prefs.HasKey(c.key));
    }
    EXPECT_FALSE(prefs.SetInt(std::string(Prefs::kMaxKeyBytes + 1, 'k'), 1));
    // Exactly at both limits is still accepted, and the refusals above must not stop this save.
    EXPECT_TRUE(prefs.SetString(longestKey, longestText));
    // A four-byte sequence, U+1F48D, shows that characters beyond U+FFFF are accepted along with
    // shorter ones.
    EXPECT_TRUE(prefs.SetString("emoji", "\xf0\x9f\x92\x8d"));
    ASSERT_TRUE(prefs.Save());

    Prefs reopened;
    reopened.Open(dir_);
    EXPECT_TRUE(reopened.LoadWarning().empty());
    EXPECT_EQ(reopened.GetString(longestKey), longestText);
    EXPECT_EQ(reopened.GetString("emoji"), "\xf0\x9f\x92\x8d");
}

TEST_F(PrefsStoreTest, TickSavesOnlyWhenSomethingChanged) {
    Prefs prefs;
    int mainWrites = 0;
    // The fault hook serves as a counter here: returning 0 lets each step go ahead. Counting just
    // the rename onto the main file gives one per finished save, whatever other files the save
    // touches.
    prefs.SetWriteFault([&](WriteStage stage, const fs::path& file) {
        if (stage == WriteStage::Rename && file == prefs.FilePath()) ++mainWrites;
        return 0;
    });
    prefs.Open(dir_);
    prefs.SetInt("coins", 1);
    prefs.SetInt("coins", 2);
    prefs.SetString("skin", "red");
    // Setting values changes memory only; nothing reaches the disk before a Tick, Save or
    // FlushNow.
    EXPECT_FALSE(fs::exists(prefs.FilePath()));

    prefs.Tick();
    // Three changes were pending, and one Tick writes them together.
    EXPECT_EQ(mainWrites, 1);
    prefs.Tick();
    // Setting what is already there, or deleting what is not, is no change.
    prefs.SetInt("coins", 2);
    prefs.DeleteKey("absent");
    prefs.Tick();
    // With nothing pending, FlushNow reports success without writing, so the count stays at 1.
    EXPECT_TRUE(prefs.FlushNow());
    EXPECT_EQ(mainWrites, 1);

    prefs.SetInt("coins", 3);
    // FlushNow writes the pending change at once and leaves the following Tick nothing to do,
    // which makes two writes in total.
    EXPECT_TRUE(prefs.FlushNow());
    prefs.Tick();
    EXPECT_EQ(mainWrites, 2);

    Prefs reopened;
    reopened.Open(dir_);
    EXPECT_EQ(reopened.GetInt("coins"), 3);
    EXPECT_EQ(reopened.GetString("skin"), "red");
}

TEST_F(PrefsStoreTest, ABatchsChangesReachTheFileInOneSaveAfterItCloses) {
    Prefs prefs;
    prefs.Open(dir_);
    prefs.SetInt("coins", 100);
    ASSERT_TRUE(prefs.Save());
    // Looks at the file itself through Peek while `prefs` keeps the folder. at() throws when the
    // key is missing, which fails the test.
    const auto saved = [this](std::string_view key) { return Prefs::Peek(dir_).values.at(std::string(key)); };
    {
        PrefsBatch outer(prefs);
        prefs.SetInt("coins", 80);
        {
            // Batches nest: when this one closes the outer one is still open, so saving stays held
            // back and the file keeps coins at 100.
            PrefsBatch inner(prefs);
            prefs.SetInt("skins", 1);
            prefs.Tick();
        }
        // A save asked for in the middle, on every path, writes nothing of the half-made change.
        EXPECT_TRUE(prefs.Save());
        EXPECT_TRUE(prefs.FlushNow());
        prefs.Tick();
        EXPECT_EQ(saved("coins"), Prefs::Value(100));
        EXPECT_FALSE(Prefs::Peek(dir_).values.contains("skins"));
        prefs.SetString("skin", "red");
    }
    // Closing the last batch does not write by itself. The changes stay pending, and the next Tick
    // saves all three together.
    EXPECT_TRUE(prefs.Dirty());
    prefs.Tick();
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_EQ(saved("coins"), Prefs::Value(80));
    EXPECT_EQ(saved("skins"), Prefs::Value(1));
    EXPECT_EQ(saved("skin"), Prefs::Value(std::string("red")));
}

TEST_F(PrefsStoreTest, GameStoreSavesPendingChangesBeforeOpeningAnotherFolder) {
    const fs::path first = dir_ / "first";
    const fs::path second = dir_ / "second";
    PrefsStore::Open(first);
    PrefsStore::SetInt("coins", 7);
    // No Save or Tick came before this, so coins 7 can reach the first folder only if Open writes
    // pending changes before it switches.
    PrefsStore::Open(second);
    EXPECT_FALSE(PrefsStore::HasKey("coins"));

    Prefs check;
    check.Open(first);
    EXPECT_EQ(check.GetInt("coins"), 7);
}

TEST_F(PrefsStoreTest, KilledWhileSavingLeavesAnOlderOrTheNewestState) {
    // Big enough that a kill often lands in the middle of writing it.
    auto bigText = [](int counter) {
        // The text follows from the counter, so a file mixed from two saves shows up as a
        // mismatch. Counter 27, for example, gives 65536 times 'b' (27 % 26 = 1) followed by "27".
        return std::string(64 * 1024, static_cast<char>('a' + counter % 26)) + std::to_string(counter);
    };
    // A fixed seed repeats the same kill fractions on each run, though the real timing still
    // varies.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> partOfASave(0.0, 1.0);
    int previous = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        // No store is open in the parent at this point: the previous round's went out of scope, so
        // the child can take the folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            Prefs prefs;
            // Holding every step open a little lets the kills land inside each one, not mostly in fsync.
            prefs.SetWriteFault([](WriteStage stage, const fs::path&) {
                ::usleep(stage == WriteStage::Write ? 2000 : 200);
                return 0;
            });
            prefs.Open(dir_);
            // Carries on from the counter on disk, so the numbers keep rising from round to round.
            for (int counter = prefs.GetInt("counter") + 1;; ++counter) {
                prefs.SetInt("counter", counter);
                prefs.SetString("big", bigText(counter));
                // Each value is reported only once its save has returned.
                if (prefs.Save() && ::write(reports[1], &counter, sizeof counter) != sizeof counter)
                    ::_exit(1);
            }
        }
        ::close(reports[1]);
        // Wait for two finished saves, so every round makes progress and the time one save takes here is
        // known, then kill at a random point of the next one.
        int confirmed = 0;
        // Blocks until the child reports a save. Because the parent has closed its own write end,
        // a child that dies makes read return 0 instead of leaving the test waiting.
        bool saved = ::read(reports[0], &confirmed, sizeof confirmed) == sizeof confirmed;
        const auto firstSaved = std::chrono::steady_clock::now();
        saved = saved && ::read(reports[0], &confirmed, sizeof confirmed) == sizeof confirmed;
        const auto oneSave = std::chrono::steady_clock::now() - firstSaved;
        // Sleeps for a random part of one measured save: if a save took 10 ms and the draw is
        // 0.25, the kill comes about 2.5 ms into the next one.
        if (saved) std::this_thread::sleep_for(oneSave * partOfASave(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Checked only after the child has been killed and reaped, so a failing round leaves no
        // process behind.
        ASSERT_TRUE(saved) << "the saving process never finished a save";
        // Collects reports that were still in the pipe at the kill. The child is dead and no write
        // end is open, so the loop ends at end of file with the last confirmed counter.
        for (int value; ::read(reports[0], &value, sizeof value) == sizeof value;)
            confirmed = value;
        ::close(reports[0]);

        Prefs prefs;
        prefs.Open(dir_);
        EXPECT_TRUE(prefs.LoadWarning().empty()) << prefs.LoadWarning();
        const int counter = prefs.GetInt("counter");
        EXPECT_GT(counter, previous);
        // Every save that returned is kept; only the one in flight may or may not have landed.
        EXPECT_GE(counter, confirmed);
        // The kill can land after the new file is in place but before its report is written, which
        // leaves the disk one ahead of `confirmed`.
        EXPECT_LE(counter, confirmed + 1);
        // Compared inside EXPECT_TRUE so a failure does not print two 64 KiB strings.
        EXPECT_TRUE(prefs.GetString("big") == bigText(counter))
            << "big text does not match counter " << counter;
        previous = counter;
    }
    EXPECT_TRUE(Matching(dir_, "damaged").empty());
}

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheBackupUsed) {
    struct Case {
        const char* name;
        // Receives the bytes of the good main file and returns what to put in its place.
        std::function<std::string(const std::string& good)> damage;
    };
    auto dataOf = [](const std::string& good) { return nlohmann::json::parse(good)["data"].dump(); };
    // Several rows are built so that only one check can catch them. The unknown format and the
    // wrong shape carry a matching checksum from FileWith, and the oversized file is the good one
    // plus trailing spaces, which JSON allows, so only its length is wrong.
    const Case cases[] = {
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"zero-filled", [](const std::string& good) { return std::string(good.size(), '\0'); }},
        {"garbage",
         [](const std::string&) {
             std::mt19937 random(7);
             std::string bytes(4096, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             return bytes;
         }},
        {"bad checksum",
         [](const std::string& good) {
             std::string bytes = good;
             // The searched text is 12 characters long, so +12 lands on the first checksum digit.
             // A '0' becomes '1' and anything else becomes '0', so the digit is sure to change.
             char& digit = bytes[bytes.find(R"("checksum":")") + 12];
             digit = digit == '0' ? '1' : '0';
             return bytes;
         }},
        {"value changed under its checksum",
         [](const std::string& good) {
             std::string bytes = good;
             // Both texts are 9 characters long and the result is still valid JSON with a valid
             // int, so only the checksum can reveal the change.
             bytes.replace(bytes.find(R"("coins":2)"), 9, R"("coins":9)");
             return bytes;
         }},
        {"unknown format", [&](const std::string& good) { return FileWith(dataOf(good), 2); }},
        {"data of the wrong shape", [](const std::string&) { return FileWith(R"({"ints":[1,2]})"); }},
        {"nested far too deep",
         [](const std::string&) {
             // The brackets are balanced, so the text is well formed; the depth is the point, as a
             // reader that recursed once per bracket could run out of stack.
             return R"({"format":1,"checksum":"0","data":{"ints":{"a":)" + std::string(100000, '[') +
                    std::string(100000, ']') + "}}}";
         }},
        {"larger than the size cap",
         [](const std::string& good) { return good + std::string(Prefs::kMaxFileBytes, ' '); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / c.name;
        const std::string damaged = c.damage(MakeSavedPair(dir));
        WriteFile(dir / Prefs::kFileName, damaged);
        log_->Clear();

        Prefs prefs;
        prefs.Open(dir);
        EXPECT_EQ(prefs.GetInt("coins"), 1);
        EXPECT_EQ(prefs.GetString("skin"), "blue");
        EXPECT_EQ(Warnings(), 1);
        EXPECT_FALSE(prefs.LoadWarning().empty());
        // The damaged file was renamed, not copied, so its old place stays empty until the next
        // save.
        EXPECT_FALSE(fs::exists(prefs.FilePath()));
        const auto aside = Matching(dir, "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(dir / aside[0]) == damaged);

        // The damaged file never becomes the backup: after a save, the backup still holds coins 1.
        prefs.SetInt("coins", 3);
        ASSERT_TRUE(prefs.Save());
        // Removing the new main file forces the next Open onto the backup, which shows what it
        // really holds. Reading works even though `prefs` still has the folder.
        fs::remove(prefs.FilePath());
        Prefs fromBackup;
        fromBackup.Open(dir);
        EXPECT_EQ(fromBackup.GetInt("coins"), 1);
    }
}

TEST_F(PrefsStoreTest, DamagedFileAndBackupBothMovedAsideAndStartEmpty) {
    const std::string good = MakeSavedPair(dir_);
    WriteFile(dir_ / "prefs.json", "{\"format\":1,\"che");
    WriteFile(dir_ / "prefs.json.bak", std::string(good.size(), '\0'));

    Prefs prefs;
    prefs.Open(dir_);
    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_EQ(prefs.GetInt("coins"), 0);
    // One warning covers both damaged files.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_FALSE(prefs.LoadWarning().empty());
    EXPECT_EQ(Matching(dir_, "prefs.json.damaged-").size(), 1u);
    EXPECT_EQ(Matching(dir_, "prefs.json.bak.damaged-").size(), 1u);

    // Starting over works and leaves the damaged copies where they are.
    prefs.SetInt("coins", 4);
    ASSERT_TRUE(prefs.Save());
    Prefs reopened;
    reopened.Open(dir_);
    EXPECT_EQ(reopened.GetInt("coins"), 4);
    EXPECT_EQ(Matching(dir_, "damaged-").size(), 2u);
}

TEST_F(PrefsStoreTest, AValueThatDoesNotReadAsItsTypeMakesTheWholeFileDamaged) {
    struct Case {
        const char* section;
        const char* literal;
        // The value read back, or none when the file must be treated as damaged.
        std::optional<std::int64_t> loaded;
    };
    // The limits are tested on both sides: 2147483647 loads, while 2147483648 must not wrap round
    // to a negative int. 12.0 is refused although it is whole, because it is written as a
    // floating-point number. 1e400 is beyond a double, so the JSON library rejects the text itself
    // and FileWith hashes it as written.
    const Case cases[] = {
        {"ints", "-1", -1},
        {"ints", "2147483647", INT_MAX},
        {"ints", "-2147483648", INT_MIN},
        {"ints", "2147483648", std::nullopt},
        {"ints", "-2147483649", std::nullopt},
        {"ints", "9223372036854775808", std::nullopt},
        {"ints", "18446744073709551616", std::nullopt},
        {"ints", "12.0", std::nullopt},
        {"ints", "1.5", std::nullopt},
        {"ints", "\"12\"", std::nullopt},
        {"ints", "1e400", std::nullopt},
        {"int64s", "9223372036854775807", INT64_MAX},
        {"int64s", "-9223372036854775808", INT64_MIN},
        {"int64s", "9223372036854775808", std::nullopt},
        {"strings", "12", std::nullopt},
        // The same key in two sections: neither value can be trusted.
        {"strings", "\"seven\",\"coins\":\"x\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.literal);
        // The row's index in the table names its folder, so cases never share files.
        const fs::path dir = dir_ / std::to_string(&c - cases);
        MakeSavedPair(dir);
        const std::string backupBefore = ReadFile(dir / "prefs.json.bak");
        // The literal goes in as text so the number reaches the reader exactly as written.
        std::string ints = R"("coins":2)";
        std::string int64s;
        std::string strings = R"("skin":"blue")";
        // A reference, so the appends below edit the chosen section in place; any name other than
        // ints and int64s selects strings.
        std::string& section = std::string_view(c.section) == "ints"     ? ints
                               : std::string_view(c.section) == "int64s" ? int64s
                                                                         : strings;
        // int64s starts out empty, where a leading comma would break the JSON.
        if (!section.empty()) section += ",";
        section += R"("odd":)";
        // In the last row this closes the first text and adds a second entry, giving
        // "odd":"seven","coins":"x", which clashes with coins in the ints section.
        section += c.literal;
        // The checksum matches whenever the text parses, so those rows are judged by the value
        // alone.
        const std::string odd = FileWith(R"({"ints":{)" + ints + R"(},"int64s":{)" + int64s +
                                         R"(},"strings":{)" + strings + "}}");
        WriteFile(dir / Prefs::kFileName, odd);
        log_->Clear();

        Prefs prefs;
        prefs.Open(dir);
        EXPECT_EQ(Warnings(), c.loaded ? 0 : 1);
        if (c.loaded) {
            EXPECT_EQ(prefs.GetInt("coins"), 2);
            EXPECT_EQ(prefs.GetInt64("odd"), *c.loaded);
            continue;
        }
        // Handled like any damaged file: the backup is used and the file is kept aside, untouched.
        EXPECT_EQ(prefs.GetInt("coins"), 1);
        EXPECT_EQ(prefs.GetString("skin"), "blue");
        EXPECT_NE(prefs.LoadWarning().find("prefs.json: "), std::string::npos) << prefs.LoadWarning();
        const auto aside = Matching(dir, "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(dir / aside[0]) == odd);
        // Two saves later the older good copy is still the backup: a file not read cleanly is never
        // rotated into it.
        prefs.SetInt("coins", 3);
        ASSERT_TRUE(prefs.Save());
        EXPECT_TRUE(ReadFile(dir / "prefs.json.bak") == backupBefore);
    }
}

TEST_F(PrefsStoreTest, DamagedBackupIsKeptAsideWhileTheMainFileIsUsed) {
    const std::string good = MakeSavedPair(dir_);
    const std::string damaged = "{\"format\":1,\"che";
    WriteFile(dir_ / "prefs.json.bak", damaged);

    Prefs prefs;
    prefs.Open(dir_);
    EXPECT_EQ(prefs.GetInt("coins"), 2);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_NE(prefs.LoadWarning().find("prefs.json.bak: not valid JSON"), std::string::npos)
        << prefs.LoadWarning();
    const auto aside = Matching(dir_, "prefs.json.bak.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir_ / aside[0]), damaged);
    // The next save makes a good backup again.
    prefs.SetInt("coins", 3);
    ASSERT_TRUE(prefs.Save());
    // The main file with coins 2 is rotated in byte for byte, while coins 3 goes into the new main
    // file.
    EXPECT_TRUE(ReadFile(dir_ / "prefs.json.bak") == good);
}

TEST_F(PrefsStoreTest, SpecialFilesInPlaceOfTheSavedDataNeverBlockTheStart) {
    for (const char* name : {"prefs.json", "prefs.json.bak"}) {
        SCOPED_TRACE(name);
        const fs::path dir = dir_ / name;
        MakeSavedPair(dir);
        fs::remove(dir / name);
        // Opening a FIFO for reading would wait for a writer that never comes.
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        log_->Clear();

        Prefs prefs;
        prefs.Open(dir);
        // With the main file replaced, the backup's coins 1 is loaded; with the backup replaced,
        // the main file still gives 2.
        EXPECT_EQ(prefs.GetInt("coins"), std::string_view(name) == "prefs.json" ? 1 : 2);
        EXPECT_NE(prefs.LoadWarning().find("is not a regular file"), std::string::npos)
            << prefs.LoadWarning();
        EXPECT_EQ(Matching(dir, std::string(name) + ".damaged-").size(), 1u);
    }
}

TEST_F(PrefsStoreTest, ALinkedFileStaysALinkAndItsTargetGetsTheSaves) {
    const fs::path elsewhere = dir_ / "synced";
    const fs::path dir = dir_ / "game";
    fs::create_directories(elsewhere);
    MakeSavedPair(elsewhere);
    fs::create_directories(dir);
    fs::create_symlink(elsewhere / "prefs.json", dir / "prefs.json");

    Prefs prefs;
    prefs.Open(dir);
    EXPECT_EQ(prefs.GetInt("coins"), 2);
    prefs.SetInt("coins", 5);
    ASSERT_TRUE(prefs.Save());
    // Renaming a temp file onto the link's own path would replace the link with a plain file, so
    // the save has to go to the target's folder.
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
    EXPECT_TRUE(Matching(elsewhere, ".tmp").empty());
    Prefs target;
    target.Open(elsewhere);
    EXPECT_EQ(target.GetInt("coins"), 5);
    EXPECT_TRUE(target.LoadWarning().empty());
}

TEST_F(PrefsStoreTest, ASecondStoreOnTheFolderReadsButNeverWrites) {
    const std::string good = MakeSavedPair(dir_);
    Prefs first;
    first.Open(dir_);
    Prefs second;
    second.Open(dir_);
    EXPECT_EQ(second.GetInt("coins"), 2);
    EXPECT_FALSE(second.SavesToDir());
    EXPECT_NE(second.SaveError().find("in use"), std::string::npos);
    // The folder being taken is logged once, at Open. The refused Save below adds no second error.
    EXPECT_EQ(Errors(), 1);
    second.SetInt("coins", 9);
    EXPECT_FALSE(second.Save());
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(ReadFile(dir_ / "prefs.json") == good);

    // The folder is free again once the first store moves on.
    first.Open(dir_ / "other");
    Prefs third;
    third.Open(dir_);
    // `second` is still alive here, which shows that a store refused the folder at Open does not
    // claim it later.
    EXPECT_TRUE(third.SavesToDir());
    EXPECT_TRUE(third.Save());
}

// FailureName indexes its table by these values, so the order must be the same in both. The first
// two are brought about for real, the other four through the fault hook.
enum class Failure { ReadOnlyFolder, FullDisk, CannotCreate, WriteFails, SyncFails, RenameFails };

class PrefsStoreWriteFailure : public PrefsStoreTest, public ::testing::WithParamInterface<Failure> {
protected:
    void TearDown() override {
        // Must come before the base TearDown, which could not remove a folder that is still a
        // mount point. MNT_DETACH lets the unmount succeed even while something in it is open.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        PrefsStoreTest::TearDown();
    }

    // A small tmpfs over the test folder gives a real full disk or read-only folder; needs root.
    bool MountTmpfs(unsigned long flags = 0) {
        // Returns false when mounting is not permitted, which callers turn into a skipped test. At
        // 64k the disk fills after at most 16 of FillDisk's 4096-byte chunks.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, "size=64k") == 0;
        return mounted_;
    }
    // The store keeps its lock file open (read-only), which a remount to read-only allows.
    bool Remount(unsigned long flags) {
        // MS_REMOUNT changes the flags and keeps the files; passing 0 makes the folder writable
        // again.
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | flags, "size=64k") == 0;
    }
    void FillDisk() {
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        const std::string chunk(4096, 'f');
        // Flushing after each chunk makes a full disk show up at once instead of leaving bytes in
        // the stream's buffer.
        while (filler.write(chunk.data(), chunk.size()) && filler.flush()) {
        }
    }

    bool mounted_ = false;
};

TEST_P(PrefsStoreWriteFailure, OldFileStaysAndSavingResumesLater) {
    const Failure failure = GetParam();
    const bool root = ::geteuid() == 0;
    if (failure == Failure::FullDisk && !MountTmpfs()) {
        GTEST_SKIP()
            << "a full disk needs a small tmpfs, which only root may mount; injected ENOSPC covers it";
    }
    // Root writes into folders without write permission, so it gets a tmpfs that turns read-only.
    if (failure == Failure::ReadOnlyFolder && root && !MountTmpfs()) {
        GTEST_SKIP() << "running as root, which ignores folder permissions, and cannot mount a tmpfs here";
    }

    Prefs prefs;
    WriteStage faultStage{};
    // While this is 0 the hook reports no fault at any stage, so the first save below succeeds.
    int faultErrno = 0;
    prefs.SetWriteFault(
        [&](WriteStage stage, const fs::path&) { return stage == faultStage ? faultErrno : 0; });
    prefs.Open(dir_);
    prefs.SetInt("coins", 5);
    prefs.SetString("skin", "red");
    ASSERT_TRUE(prefs.Save());
    const std::string before = ReadFile(prefs.FilePath());

    // The hook reads both variables by reference each time it runs, so a change here takes effect
    // from the next write step.
    auto inject = [&](WriteStage stage, int err) {
        faultStage = stage;
        faultErrno = err;
    };
    switch (failure) {
        case Failure::ReadOnlyFolder:
            // An ordinary user is stopped by mode 0555; root is not, so for root the tmpfs itself
            // turns read-only.
            ASSERT_TRUE(root ? Remount(MS_RDONLY) : ::chmod(dir_.c_str(), 0555) == 0);
            break;
        case Failure::FullDisk:
            FillDisk();
            break;
        case Failure::CannotCreate:
            inject(WriteStage::Create, EACCES);
            break;
        case Failure::WriteFails:
            inject(WriteStage::Write, ENOSPC);
            break;
        case Failure::SyncFails:
            inject(WriteStage::Sync, EIO);
            break;
        case Failure::RenameFails:
            inject(WriteStage::Rename, EIO);
            break;
    }

    prefs.SetInt("coins", 6);
    prefs.SetString("skin", "green");
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.FlushNow());
    // Long enough for Tick to retry and fail again, yet the check below expects a single logged
    // error for the whole run of failures.
    for (int frame = 0; frame < 2 * Prefs::kRetryTicks + 2; ++frame)
        prefs.Tick();
    // Has to be checked before `old` opens below, because a second store on the folder logs an
    // error of its own.
    EXPECT_EQ(Errors(), 1);
    EXPECT_FALSE(prefs.SaveError().empty());
    // The game goes on from memory.
    EXPECT_EQ(prefs.GetInt("coins"), 6);
    EXPECT_EQ(prefs.GetString("skin"), "green");
    EXPECT_TRUE(prefs.Dirty());
    // The file on disk is the old one, whole, with no temp file left over.
    EXPECT_EQ(ReadFile(prefs.FilePath()), before);
    EXPECT_TRUE(Matching(dir_, ".tmp").empty());
    {
        Prefs old;
        old.Open(dir_);
        EXPECT_TRUE(old.LoadWarning().empty());
        EXPECT_EQ(old.GetInt("coins"), 5);
        EXPECT_EQ(old.GetString("skin"), "red");
    }

    switch (failure) {
        case Failure::ReadOnlyFolder:
            ASSERT_TRUE(root ? Remount(0) : ::chmod(dir_.c_str(), 0755) == 0);
            break;
        case Failure::FullDisk:
            fs::remove(dir_ / "filler");
            break;
        default:
            // An error number of 0 switches the fault off, whichever stage is named.
            inject({}, 0);
            break;
    }
    // Tick keeps trying on its own.
    for (int frame = 0; frame <= Prefs::kRetryTicks && prefs.Dirty(); ++frame)
        prefs.Tick();
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_TRUE(prefs.SaveError().empty());
    Prefs healed;
    healed.Open(dir_);
    EXPECT_EQ(healed.GetInt("coins"), 6);
    EXPECT_EQ(healed.GetString("skin"), "green");
}

std::string FailureName(const ::testing::TestParamInfo<Failure>& info) {
    static const char* const kNames[] = {"ReadOnlyFolder", "FullDisk",  "CannotCreate",
                                         "WriteFails",     "SyncFails", "RenameFails"};
    // GoogleTest puts this in the test's name, so the names must be unique and use only letters,
    // digits and underscores.
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(PrefsStore, PrefsStoreWriteFailure,
                         ::testing::Values(Failure::ReadOnlyFolder, Failure::FullDisk, Failure::CannotCreate,
                                           Failure::WriteFails, Failure::SyncFails, Failure::RenameFails),
                         FailureName);

}  // namespace
