/*
 * Builds the text from the constant, so both change together.
 */
#include "platform/core/PointerRange.h"

#include "platform/core/Input.h"

std::string PointerRangeText() {
    const std::string bound = std::to_string(PointerEvent::kMaxCoordinate);
    return "-" + bound + ".." + bound;
}
