#include "platform/data/PrefsStore.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/data/DurableStorage.h"

namespace {

using Json = nlohmann::json;
using PrefsValue = std::variant<int, std::int64_t, std::string>;

// The file is object > data > section > value; anything deeper is not ours, and refusing it before
// parsing keeps the recursive dump used for the checksum within a small stack.
constexpr int kMaxNesting = 3;

// 64-bit FNV-1a over the bytes, padded to 16 hex digits so that its length is fixed. It reveals
// accidental changes to a file.
std::string Checksum(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return hex;
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): the JSON writer throws
// on anything else, and the reader would refuse it.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t codePoint;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80
        // decodes to 0, below 0x80, and is refused as overlong.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

// Counts brackets outside strings; a backslash inside a string shields the next character, so an
// escaped quote does not end it. Whether brackets match is left to the parser. With a limit of 3,
// {"data":{"ints":{}}} passes and one level more fails.
bool NestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Gives the number only when T can hold it. The parser keeps non-negative integers as unsigned, so
// these are compared as uint64 before any cast could turn a huge one negative. For int, 2147483647
// is accepted and 2147483648 is not; 1.0 is a float and refused.
template <class T>
std::optional<T> IntegerIn(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(number);
}

// What one saved file turned out to hold.
struct PrefsFileState {
    // Missing is not damage: a new player has neither file. After LoadFile only Damaged has a
    // reason and only Good can have values.
    enum class Kind { Missing, Good, Damaged };
    Kind kind = Kind::Missing;
    std::string bytes;
    std::map<std::string, PrefsValue, std::less<>> values;
    std::string reason;
};

// Long keys and values are cut short in messages.
std::string Shown(std::string text) {
    constexpr std::size_t kShown = 40;
    return text.size() > kShown ? text.substr(0, kShown) + "..." : text;
}

// Any section other than the two integer ones is read as text here, so the caller must have
// checked the section's name.
std::optional<PrefsValue> ValueIn(std::string_view section, const Json& value) {
    if (section == "ints") {
        if (auto number = IntegerIn<int>(value)) return PrefsValue(std::in_place_index<0>, *number);
    } else if (section == "int64s") {
        if (auto number = IntegerIn<std::int64_t>(value)) return PrefsValue(std::in_place_index<1>, *number);
    } else if (value.is_string() && value.get_ref<const std::string&>().size() <= Prefs::kMaxTextBytes) {
        return PrefsValue(std::in_place_index<2>, value.get<std::string>());
    }
    return std::nullopt;
}

Prefs::KnownSections& Known() {
    static Prefs::KnownSections sections;
    return sections;
}

constexpr const char* kSectionNames[] = {"ints", "int64s", "strings"};

// Puts a known key's value into the kind of its own section when that loses nothing; otherwise says why
// the key does not belong where it was found.
std::optional<std::string> FitKnownSection(const std::string& key, PrefsValue& value) {
    const auto known = Known().find(key);
    if (known == Known().end()) return std::nullopt;
    const auto expected = static_cast<std::size_t>(known->second);
    if (value.index() == expected) return std::nullopt;
    const std::int64_t* wide = std::get_if<std::int64_t>(&value);
    if (known->second == Prefs::Section::Ints && wide && *wide >= std::numeric_limits<int>::min() &&
        *wide <= std::numeric_limits<int>::max()) {
        value = PrefsValue(std::in_place_index<0>, static_cast<int>(*wide));
        return std::nullopt;
    }
    return std::string("the key belongs among ") + kSectionNames[expected];
}

// Fills state.values from a parsed file; an empty result means the file is good. This store writes
// every value as its section's type, so one that does not read as it means the file is not what the
// store wrote: dropping just that key would lose progress (a level index falling back to 1) and the
// next save would make that loss permanent in both copies.
std::string ReadValues(const Json& doc, PrefsFileState& state) {
    if (!doc.is_object()) return "not a JSON object";
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || *format != Prefs::kFormat) {
        return "unknown format";
    }
    const auto checksum = doc.find("checksum");
    const auto data = doc.find("data");
    if (checksum == doc.end() || !checksum->is_string() || data == doc.end() || !data->is_object()) {
        return "incomplete";
    }
    if (checksum->get_ref<const std::string&>() != Checksum(data->dump())) return "checksum mismatch";

    for (const auto& [section, entries] : data->items()) {
        if (!entries.is_object() || (section != "ints" && section != "int64s" && section != "strings")) {
            return "unknown section " + Shown(section);
        }
        for (const auto& [key, value] : entries.items()) {
            const std::string where = "/data/" + section + "/" + Shown(key);
            if (key.size() > Prefs::kMaxKeyBytes) return where + ": key longer than any this store writes";
            std::optional<PrefsValue> loaded = ValueIn(section, value);
            if (!loaded) return where + ": " + Shown(value.dump()) + " is not a value of " + section;
            if (state.values.contains(key)) return where + ": the key is also in another section";
            if (std::optional<std::string> misplaced = FitKnownSection(key, *loaded))
                return where + ": " + *misplaced;
            state.values.emplace(key, std::move(*loaded));
        }
    }
    return {};
}

// Judges one file without changing anything on disk. Once bytes are read the file counts as
// damaged, and only an empty reason after all checks makes it good.
PrefsFileState LoadFile(const std::filesystem::path& path) {
    PrefsFileState state;
    std::string error;
    switch (AtomicFile::Read(path, Prefs::kMaxFileBytes, state.bytes, error)) {
        case AtomicFile::ReadStatus::Missing:
            return state;
        case AtomicFile::ReadStatus::TooLarge:
        case AtomicFile::ReadStatus::Failed:
            state.kind = PrefsFileState::Kind::Damaged;
            state.reason = error;
            return state;
        case AtomicFile::ReadStatus::Ok:
            break;
    }
    state.kind = PrefsFileState::Kind::Damaged;
    if (state.bytes.empty()) {
        state.reason = "empty";
        return state;
    }
    if (!NestingWithin(state.bytes, kMaxNesting)) {
        state.reason = "nested too deeply";
        return state;
    }
    try {
        // With exceptions off, bad syntax gives a discarded value; the catch is for what reading
        // or dumping the parsed document may still throw.
        const Json doc = Json::parse(state.bytes, nullptr, /*allow_exceptions=*/false);
        state.reason = doc.is_discarded() ? "not valid JSON" : ReadValues(doc, state);
    } catch (const Json::exception& e) {
        state.reason = e.what();
    }
    if (state.reason.empty()) {
        state.kind = PrefsFileState::Kind::Good;
    } else {
        // ReadValues may have stored entries before it met the bad one, and a damaged file must
        // yield none.
        state.values.clear();
    }
    return state;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    return joined;
}

}  // namespace

std::filesystem::path Prefs::BackupPath() const {
    std::filesystem::path path = FilePath();
    path += kBackupSuffix;
    return path;
}

void Prefs::SetKnownSections(KnownSections sections) {
    Known() = std::move(sections);
}

// Takes no lock and moves nothing. The first good file ends the loop, main before backup, so a
// damaged backup is not reported beside a good main file, unlike in Load.
Prefs::Snapshot Prefs::Peek(const std::filesystem::path& dir) {
    Snapshot snapshot;
    const std::filesystem::path main = dir / kFileName;
    std::filesystem::path backup = main;
    backup += kBackupSuffix;
    for (const std::filesystem::path& path : {main, backup}) {
        PrefsFileState state = LoadFile(path);
        if (state.kind == PrefsFileState::Kind::Damaged) {
            snapshot.problems.push_back(path.filename().string() + ": " + state.reason);
        }
        if (state.kind != PrefsFileState::Kind::Good) continue;
        snapshot.usedFile = path;
        snapshot.values = std::move(state.values);
        break;
    }
    return snapshot;
}

void Prefs::Open(const std::filesystem::path& dir) {
    // Comes before the release and the new dir_, because Save needs the old folder and the claim
    // on it.
    if (!dir_.empty() && dirty_) Save();
    lock_.Release();
    inUse_ = false;
    dir_ = dir;
    values_.clear();
    mainBytes_.reset();
    dirty_ = false;
    retryWait_ = 0;
    backupWarned_ = false;
    loadWarning_.clear();
    // FailSave logs nothing while an error is set, so the old one is cleared before the steps
    // below can report theirs.
    saveError_.clear();
    if (dir_.empty()) {
        FailSave("no folder for saved data");
        return;
    }
    // The claim comes first because Load leaves damaged files in place when inUse_ is set.
    ClaimFolder();
    Load();
}

void Prefs::ClaimFolder() {
    std::error_code ignored;
    std::filesystem::create_directories(dir_, ignored);
    // Only InUse turns saving off. With NoLockFile, as in a read-only folder, the game goes on and
    // a failing save reports its own error.
    inUse_ = lock_.Acquire(dir_ / kLockFileName) == FolderLock::Result::InUse;
    if (inUse_) {
        // The other game saves here; this one only reads, or each would overwrite the other's progress.
        FailSave(dir_.string() + " is in use by another game; this one plays without saving");
        return;
    }
    // Left by a save that was cut short; the file it was replacing is still whole.
    for (const std::filesystem::path& target : {FilePath(), BackupPath()}) {
        // Reached only when no other game was found holding the folder, since its save could be
        // using this temp name.
        std::filesystem::path temp = target;
        temp += ".tmp";
        std::filesystem::remove(temp, ignored);
    }
}

// Reads both files, sets damaged ones aside and takes the values of the main file or, failing
// that, the backup. All damage goes into a single loadWarning_; a folder with neither file is a
// normal first start and gives no message.
void Prefs::Load() {
    // The backup is read even when the main file is good: a damaged one is kept aside rather than
    // overwritten by the next save without a word.
    const PrefsFileState main = LoadFile(FilePath());
    const PrefsFileState backup = LoadFile(BackupPath());
    std::vector<std::string> problems;
    std::vector<std::string> kept;
    auto noteDamage = [&](const std::filesystem::path& path, const PrefsFileState& state) {
        if (state.kind != PrefsFileState::Kind::Damaged) return;
        problems.push_back(path.filename().string() + ": " + state.reason);
        // The game holding the folder decides what to do with its files.
        if (inUse_) return;
        std::string error;
        if (auto aside = AtomicFile::MoveAside(path, error)) {
            kept.push_back(aside->filename().string());
        } else {
            problems.push_back(error);
        }
    };
    noteDamage(FilePath(), main);
    noteDamage(BackupPath(), backup);

    using Kind = PrefsFileState::Kind;
    const PrefsFileState* used = main.kind == Kind::Good     ? &main
                                 : backup.kind == Kind::Good ? &backup
                                                             : nullptr;
    // Only a file read cleanly may become the backup.
    if (used == &main) mainBytes_ = main.bytes;
    // A missing main file adds no problem, so without this line the restore would leave no trace
    // in the log.
    if (used == &backup && main.kind == Kind::Missing)
        spdlog::info("saved data restored from {}", BackupPath().string());
    // When the backup is used, mainBytes_ stays empty, so the next save leaves that good backup
    // alone and writes only the main file.
    if (used) values_ = used->values;
    if (problems.empty()) return;

    const char* outcome = used == &main ? "the main file is whole"
                          : used        ? "restored the backup"
                                        : "starting with no saved data";
    loadWarning_ =
        "saved data in " + dir_.string() + " was damaged (" + Joined(problems, "; ") + "), " + outcome;
    if (!kept.empty()) loadWarning_ += "; damaged files kept as " + Joined(kept, ", ");
    spdlog::warn("{}", loadWarning_);
}

// An int64 under the key gives the default rather than a shortened number, even if it would fit.
int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::int64_t Prefs::GetInt64(std::string_view key, std::int64_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Widening loses nothing, so a key written with SetInt stays readable through the wider
    // getter.
    if (const int* value = std::get_if<int>(&it->second)) return *value;
    const std::int64_t* value = std::get_if<std::int64_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Put(key, Value(std::in_place_index<0>, value));
}

bool Prefs::SetInt64(std::string_view key, std::int64_t value) {
    return Put(key, Value(std::in_place_index<1>, value));
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    // One such value would spoil the whole file: Save's dump throws on invalid UTF-8, and ValueIn
    // refuses longer text at the next load.
    if (value.size() > kMaxTextBytes || !IsUtf8(value)) {
        spdlog::error("saved data: refused text of {} bytes for '{}' (over {} bytes or not UTF-8)",
                      value.size(), IsUtf8(key) ? key : "?", kMaxTextBytes);
        return false;
    }
    return Put(key, Value(std::in_place_index<2>, std::string(value)));
}

// The setters above end here. An equal value counts as stored without marking the map dirty, so it
// causes no write. A value of another type replaces the old one, as variants with different
// alternatives compare unequal.
bool Prefs::Put(std::string_view key, Value value) {
    if (key.size() > kMaxKeyBytes || !IsUtf8(key)) {
        spdlog::error("saved data: refused a key of {} bytes (over {} bytes or not UTF-8)", key.size(),
                      kMaxKeyBytes);
        return false;
    }
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return true;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    Changed();
    return true;
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    Changed();
}

// Leaves retryWait_ alone, so a change made after a failed save does not cut the wait short.
void Prefs::Changed() {
    dirty_ = true;
}

bool Prefs::Save() {
    // A batch's changes go to the file together, after it closes.
    if (openBatches_ > 0) return true;
    // Open has said why this run does not save.
    if (inUse_) return false;
    if (dir_.empty()) {
        FailSave("no folder for saved data");
        return false;
    }
    std::string bytes;
    try {
        Json data = {{"ints", Json::object()}, {"int64s", Json::object()}, {"strings", Json::object()}};
        for (const auto& [key, value] : values_) {
            switch (value.index()) {
                case 0:
                    data["ints"][key] = std::get<0>(value);
                    break;
                case 1:
                    data["int64s"][key] = std::get<1>(value);
                    break;
                default:
                    data["strings"][key] = std::get<2>(value);
                    break;
            }
        }
        // Keys come out sorted, so this dump is the same text the reader's dump of the parsed data gives.
        const std::string dataText = data.dump();
        bytes = R"({"checksum":")" + Checksum(dataText) + R"(","data":)" + dataText + R"(,"format":)" +
                std::to_string(kFormat) + "}";
    } catch (const Json::exception& e) {
        FailSave(e.what());
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        FailSave("saved data has grown to " + std::to_string(bytes.size()) + " bytes, over the " +
                 std::to_string(kMaxFileBytes) + " a file may hold");
        return false;
    }

    // The backup only ever receives a file known to be good: the one this store last loaded or wrote.
    // Failing that still leaves an older good backup, so the main file is written regardless.
    std::string backupError;
    if (mainBytes_) AtomicFile::Write(BackupPath(), *mainBytes_, backupError, writeFault_);
    std::string error;
    if (!AtomicFile::Write(FilePath(), bytes, error, writeFault_)) {
        FailSave(error);
        return false;
    }
    if (backupError.empty()) {
        backupWarned_ = false;
    } else if (!backupWarned_) {
        backupWarned_ = true;
        spdlog::warn("saved data: the backup keeps an older copy: {}", backupError);
    }
    mainBytes_ = std::move(bytes);
    dirty_ = false;
    retryWait_ = 0;
    DurableStorage::Commit();
    if (!saveError_.empty()) {
        spdlog::info("saved data: saving works again");
        saveError_.clear();
    }
    return true;
}

// Restarts the wait on every failure but keeps and logs only the first error until a save
// succeeds, so that retries do not fill the log.
void Prefs::FailSave(std::string error) {
    retryWait_ = kRetryTicks;
    if (!saveError_.empty()) return;
    saveError_ = std::move(error);
    spdlog::error("cannot save player data, keeping it in memory: {}", saveError_);
}

// Does not look at retryWait_, so unsaved values get an attempt at once even after a recent
// failure.
bool Prefs::FlushNow() {
    return dirty_ ? Save() : true;
}

// Saves on the first call after a change. After a failure it counts down first: a wait of 3 lets
// three calls pass and tries on the fourth.
void Prefs::Tick() {
    if (!dirty_) return;
    if (retryWait_ > 0) {
        --retryWait_;
        return;
    }
    Save();
}

// Run state: the runtime writes what changed before the context starts fresh, which lets go of the
// folder and leaves an empty store in memory.
Prefs& PrefsStore::Instance() {
    return EngineContext::Part<Prefs>();
}

void PrefsStore::Open(const std::filesystem::path& dir) {
    Instance().Open(DirOrDefault(dir));
}

std::filesystem::path PrefsStore::DirOrDefault(const std::filesystem::path& dir) {
    return dir.empty() ? DefaultDir() : dir;
}

std::filesystem::path PrefsStore::DefaultDir() {
    // SDL_GetPrefPath works without SDL_Init and creates the folder.
    char* path = SDL_GetPrefPath("Ringroll Studio", "Ringroll");
    if (!path) {
        spdlog::error("no folder for saved data: {}", SDL_GetError());
        // Prefs::Open takes an empty path as no folder and keeps the values in memory only.
        return {};
    }
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
}
