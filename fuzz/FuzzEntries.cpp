/*
 * Maps target names to entry functions through one compile-time table, scanned in order for an
 * exact, case-sensitive match; an entry without a row there cannot be reached by name.
 */
#include "FuzzEntries.h"

#include <utility>

namespace fuzz {

Entry EntryNamed(std::string_view target) {
    static constexpr std::pair<std::string_view, Entry> kEntries[] = {
        {"prefs_file", PrefsFile},
        {"player_data", PlayerDataText},
        {"store_dataset", StoreDatasetText},
        {"template", TemplateFile},
        {"level", LevelFile},
        {"input_script", InputScript},
        {"replay_file", ReplayFileText},
    };
    for (const auto& [name, entry] : kEntries) {
        if (name == target) return entry;
    }
    return nullptr;
}

}  // namespace fuzz
