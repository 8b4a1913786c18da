#pragma once
// The game's readers of outside data, each driven by one fuzz input the way the game drives it. The
// libFuzzer programs (FuzzMain.cpp) call one entry per input; the test suite replays the inputs kept
// under tests/fuzz/<target>/ through the same entries, in every build. An entry returns normally for
// any input: a crash, a sanitizer report or a broken invariant (std::abort) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

/// The saved-data file: Prefs reads it, and a file it accepts must save and read back the same. A
/// first byte with its low bit set makes the rest the file's data section, wrapped with the right
/// checksum, so that inputs reach the values behind the checksum.
void PrefsFile(std::string_view input);
/// The stored player record text, read and repaired by AppValueController as at the game's start;
/// the record it stores must read back as the one it holds.
void PlayerDataText(std::string_view input);
/// The stored store dataset, read and mended by StoreDataset as the store screen opens: every shipped
/// skin is in what it reads, and what it writes back reads as itself.
void StoreDatasetText(std::string_view input);
/// A template file read among the shipped templates.
void TemplateFile(std::string_view input);
/// Level01.json of a designed level set read with the shipped templates.
void LevelFile(std::string_view input);
/// An --input script of pointer events.
void InputScript(std::string_view input);
/// A --replay file of a recorded session; a session it reads writes back as text that reads the same.
void ReplayFileText(std::string_view input);

/// The entry of the named target ("prefs_file", ...), null for an unknown name.
using Entry = void (*)(std::string_view);
Entry EntryNamed(std::string_view target);

}  // namespace fuzz
