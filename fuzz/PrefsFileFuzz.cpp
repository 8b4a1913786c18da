// The saved-data file as Prefs reads it at start, from a folder holding just that file.

#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "ScratchFolder.h"
#include "platform/data/PrefsFileText.h"
#include "platform/data/PrefsStore.h"

namespace fuzz {

void PrefsFile(std::string_view input) {
    const bool wrapped = !input.empty() && (static_cast<unsigned char>(input.front()) & 1u);
    const std::string file = wrapped ? FileWith(std::string(input.substr(1))) : std::string(input);
    const std::filesystem::path dir = FreshFolder("prefs");
    std::ofstream(dir / Prefs::kFileName, std::ios::binary) << file;

    const Prefs::Snapshot read = Prefs::Peek(dir);
    Check(read.usedFile.empty() == !read.problems.empty(), "a file is either used or reported damaged");
    if (read.usedFile.empty()) return;
    // What the game loads it saves again at once; that file must give the same values back.
    Prefs prefs;
    prefs.Open(dir);
    Check(prefs.LoadWarning().empty(), "a file Peek accepts loads without a warning");
    Check(prefs.Save(), "the loaded values save");
    Check(Prefs::Peek(dir).values == read.values, "the saved file reads back the values it was saved from");
}

}  // namespace fuzz
