/*
 * Maps icon names to painting functions and runs the function on a new painter at each request, so
 * the pixels are not cached here.
 */
#include "platform/ui/IconLibrary.h"

#include <map>

#include "platform/ui/IconPainter.h"

namespace {

// Filled by static initialisers in other files, so it is made on first use.
std::map<std::string, IconLibrary::Painting, std::less<>>& Paintings() {
    // The transparent comparator std::less<> lets Paint look up a string_view without building a
    // string.
    static std::map<std::string, IconLibrary::Painting, std::less<>> paintings;
    return paintings;
}

}  // namespace

bool IconLibrary::Register(std::string name, Painting paint) {
    // Registering a name again replaces its earlier painting.
    Paintings()[std::move(name)] = paint;
    return true;
}

std::optional<std::vector<uint8_t>> IconLibrary::Paint(std::string_view name, int size) {
    const auto it = Paintings().find(name);
    if (it == Paintings().end()) return std::nullopt;
    IconPainter painter(size);
    it->second(painter);
    return painter.ToRgba();
}

std::vector<std::string> IconLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, paint] : Paintings())
        names.push_back(name);
    return names;
}
