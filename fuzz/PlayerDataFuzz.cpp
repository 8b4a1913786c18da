// The stored player record, read and repaired as AppValueController does at the game's start.

#include <string>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/PrefsStore.h"
#include "progress/AppValueController.h"

namespace fuzz {

void PlayerDataText(std::string_view input) {
    // A store without a folder: the values stay in memory.
    static const bool opened [[maybe_unused]] = (PrefsStore::Instance().Open({}), true);
    PrefsStore::DeleteAll();
    AppValueController values;
    // Texts the store refuses (not UTF-8, too long) cannot be stored, so the game never reads them.
    if (!PrefsStore::SetString(values.PlayerDataText, input)) return;
    values.PlayerDataSave(true);

    const std::string stored = PrefsStore::GetString(values.PlayerDataText);
    PlayerData reread;
    Check(FromJson(stored, reread), "the stored record reads back");
    Check(ToJson(reread) == stored, "the stored record reads back as itself");
    Check(ToJson(values.playerData) == stored, "the stored record is the one the controller holds");
    PlayerData direct;
    if (FromJson(std::string(input), direct))
        Check(!values.playerData.AvatarIndex.empty(), "a record read has its avatar index repaired");
}

}  // namespace fuzz
