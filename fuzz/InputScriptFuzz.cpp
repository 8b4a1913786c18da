// An --input script of pointer events.

#include <string>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "platform/app/ScriptedInput.h"

namespace fuzz {

void InputScript(std::string_view input) {
    ScriptedInput script;
    std::string error;
    if (!script.Parse(std::string(input), "fuzz.json", error))
        Check(!error.empty(), "a refused script says why");
}

}  // namespace fuzz
