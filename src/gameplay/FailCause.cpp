/*
 * Turns a fail cause into the key of its phrase; the strings returned here must match the keys of
 * the localized texts exactly.
 */
#include "gameplay/FailCause.h"

std::string_view FailPhraseKey(FailCause cause) {
    switch (cause) {
        case FailCause::None:
            return "";
        case FailCause::LeanLeft:
            return "FailLeanLeft";
        case FailCause::LeanRight:
            return "FailLeanRight";
        case FailCause::LeanFurtherLeft:
            return "FailLeanFurtherLeft";
        case FailCause::LeanFurtherRight:
            return "FailLeanFurtherRight";
        case FailCause::OntoTheRails:
            return "FailOntoTheRails";
        case FailCause::TooShortForTheGap:
            return "FailTooShortForTheGap";
        case FailCause::TooShortForTheRoll:
            return "FailTooShortForTheRoll";
        case FailCause::Obstacle:
            return "FailObstacle";
    }
    // Only a value outside the enumerators gets here; it yields the same empty key as None.
    return "";
}
