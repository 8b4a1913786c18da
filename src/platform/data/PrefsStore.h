#pragma once
// The player's saved data (coins, level, skins): values by key, kept in memory and written to one
// JSON file in the player's data folder. Changes are coalesced into at most one save per frame. A save
// replaces the file atomically after copying the previous good file to a backup, so neither a crash
// nor a full disk costs more than the changes since the last save. A damaged file is moved aside, never
// deleted, and the backup is used instead. Main thread only, but for FlushNow and the batches.
//
// A PrefsBatch holds every save while it lives, so the changes made under it reach the file in one
// save: a payment and what it buys are stored together or not at all, whenever the game is killed.
//
// File layout: {"format":1,"checksum":"<FNV-1a 64 of data's compact dump, 16 hex digits>",
//               "data":{"ints":{...},"int64s":{...},"strings":{...}}}

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/data/AtomicFile.h"
#include "platform/data/FolderLock.h"

/// One folder's saved values. PrefsStore holds the game's; tests make their own.
class Prefs {
public:
    using Value = std::variant<int, std::int64_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// What a folder's saved data holds, as Open would load it.
    struct Snapshot {
        /// The file the values come from: the main file, else the backup; empty when neither is good.
        std::filesystem::path usedFile;
        /// The damaged files, one line each.
        std::vector<std::string> problems;
        Values values;
    };
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kBackupSuffix = ".bak";
    /// Held by the game that saves into the folder; a second game on it plays without saving.
    static constexpr std::string_view kLockFileName = "prefs.lock";
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
    /// Frames Tick waits after a failed save before it tries again.
    static constexpr int kRetryTicks = 120;

    /// Saves pending changes for the folder open so far, then loads `dir`'s values (creating the folder
    /// if needed), falling back to the backup when the file is damaged. A damaged file (main or backup)
    /// is moved aside. When another process holds the folder, values are read but nothing is written.
    void Open(const std::filesystem::path& dir);

    /// Reads `dir`'s saved data without changing anything: no folder is made, nothing is moved aside.
    static Snapshot Peek(const std::filesystem::path& dir);

    /// The file's sections, in the order of Value's kinds.
    enum class Section { Ints, Int64s, Strings };
    using KnownSections = std::map<std::string, Section, std::less<>>;
    /// The sections of the keys the game knows, for every Prefs of the process. Such a key read from
    /// another section is taken when its value fits its own kind without loss (an int64 within int's
    /// range); otherwise the file counts as damaged, as a value of the wrong type does, since dropping
    /// the key would lose progress.
    static void SetKnownSections(KnownSections sections);

    /// Absent keys, and keys holding another kind of value, read as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Reads int and int64 keys.
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    /// Set* replace any value of the key. They refuse (false, error logged) keys over kMaxKeyBytes, texts
    /// over kMaxTextBytes and anything that is not UTF-8, since such a file would not load again.
    bool SetInt(std::string_view key, int value);
    bool SetInt64(std::string_view key, std::int64_t value);
    bool SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the values now; false when that failed (see SaveError). Memory keeps every change either way.
    bool Save();
    /// Saves if anything changed (app going to the background, quitting).
    bool FlushNow();
    /// Once per frame: saves if anything changed, pausing kRetryTicks frames after a failure.
    void Tick();
    /// While a batch is open, Save, FlushNow and Tick write nothing (and report no failure): the
    /// changes stay pending for the first save after the outermost batch closes. Nested batches count.
    void OpenBatch() { ++openBatches_; }
    void CloseBatch() { --openBatches_; }

    bool Dirty() const { return dirty_; }
    /// What the last Open had to tell the player (damaged files kept aside); empty when all was well.
    const std::string& LoadWarning() const { return loadWarning_; }
    /// Why saving fails; empty while saves work.
    const std::string& SaveError() const { return saveError_; }
    const std::filesystem::path& Dir() const { return dir_; }
    /// False while another process holds the folder (see SaveError).
    bool SavesToDir() const { return !dir_.empty() && !inUse_; }
    std::filesystem::path FilePath() const { return dir_ / kFileName; }
    std::filesystem::path BackupPath() const;

    /// Tests: makes chosen write steps fail.
    void SetWriteFault(AtomicFile::WriteFault fault) { writeFault_ = std::move(fault); }

private:
    /// Takes the folder's lock, or learns that another game holds it.
    void ClaimFolder();
    /// Reads the main file and the backup, keeps aside what is damaged and takes the values of the
    /// first good one.
    void Load();
    bool Put(std::string_view key, Value value);
    void Changed();
    void FailSave(std::string error);

    std::filesystem::path dir_;
    FolderLock lock_;
    bool inUse_ = false;
    Values values_;
    /// The bytes the main file holds, when it exists and is known good: the next save backs them up.
    std::optional<std::string> mainBytes_;
    bool dirty_ = false;
    /// Batches open now; atomic because FlushNow may come from the platform's event thread.
    std::atomic<int> openBatches_{0};
    int retryWait_ = 0;
    bool backupWarned_ = false;
    std::string loadWarning_;
    std::string saveError_;
    AtomicFile::WriteFault writeFault_;
};

/// The game's saved data; every call goes to one process-wide Prefs.
class PrefsStore {
public:
    /// Opens `dir`, or the player's data folder when empty. Call once at start (and for --prefs-dir).
    static void Open(const std::filesystem::path& dir = {});
    /// SDL's per-user folder for the game; empty if SDL cannot give one.
    static std::filesystem::path DefaultDir();
    /// `dir`, or the player's data folder (DefaultDir) when empty: the folder Open(`dir`) opens.
    static std::filesystem::path DirOrDefault(const std::filesystem::path& dir);

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Instance().GetInt(key, defaultValue);
    }
    static bool SetInt(std::string_view key, int value) { return Instance().SetInt(key, value); }
    static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) {
        return Instance().GetInt64(key, defaultValue);
    }
    static bool SetInt64(std::string_view key, std::int64_t value) { return Instance().SetInt64(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Instance().GetString(key, defaultValue);
    }
    static bool SetString(std::string_view key, std::string_view value) {
        return Instance().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Instance().HasKey(key); }
    static void DeleteKey(std::string_view key) { Instance().DeleteKey(key); }
    static void DeleteAll() { Instance().DeleteAll(); }

    static bool Save() { return Instance().Save(); }
    /// Call when the app goes to the background or quits (safe inside an SDL event filter).
    static bool FlushNow() { return Instance().FlushNow(); }
    /// Call once per frame, at the end of it.
    static void Tick() { Instance().Tick(); }

    static const std::string& LoadWarning() { return Instance().LoadWarning(); }
    static const std::string& SaveError() { return Instance().SaveError(); }
    static bool SavesToDir() { return Instance().SavesToDir(); }
    static void SetWriteFaultForTesting(AtomicFile::WriteFault fault) {
        Instance().SetWriteFault(std::move(fault));
    }

    static Prefs& Instance();
};

/// Changes made while one lives are saved together, in the first save after the outermost batch
/// ends: a kill at any moment leaves the file with all of them or none.
class PrefsBatch {
public:
    explicit PrefsBatch(Prefs& prefs = PrefsStore::Instance()) : prefs_(prefs) { prefs_.OpenBatch(); }
    ~PrefsBatch() { prefs_.CloseBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    Prefs& prefs_;
};
