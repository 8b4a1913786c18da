/*
 * Keeps the process-wide table of component types and uses each type's field list to look up,
 * build and clone components. Registration goes through Add, which fills a by-name and a by-type
 * index over the same objects; both Find overloads return null for an unknown key.
 */
#include "platform/core/ComponentType.h"

#include <map>
#include <stdexcept>

#include "platform/core/Component.h"

namespace {

struct Tables {
    // Owns the types on the heap, so the raw pointers in byType and in components' type_ stay
    // valid as the map grows.
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Built on the first call, so registrations run by static initialisers in other source files work
// in any order.
Tables& Registry() {
    static Tables tables;
    return tables;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName && !f.isMethod()) return &f;
    }
    return nullptr;
}

const FieldInfo* ComponentType::FindMethod(std::string_view methodName) const {
    for (const auto& f : fields) {
        if (f.name == methodName && f.isMethod()) return &f;
    }
    return nullptr;
}

std::unique_ptr<Component> ComponentType::Create() const {
    auto component = create();
    component->type_ = this;
    return component;
}

void ComponentType::CopyFields(Component& dst, const Component& src, const CloneMap& map) const {
    dst.origin_ = src.origin_;
    for (const auto& f : fields) {
        // Operations made by Method have no copy function and are skipped.
        if (f.copy) f.copy(dst, src, map);
    }
}

const ComponentType& ComponentRegistry::Add(ComponentType type) {
    auto& tables = Registry();
    if (tables.byName.count(type.name))
        throw std::logic_error("component type registered twice: " + type.name);
    auto owned = std::make_unique<ComponentType>(std::move(type));
    const ComponentType& ref = *owned;
    tables.byType.emplace(ref.type, &ref);
    tables.byName.emplace(ref.name, std::move(owned));
    return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& tables = Registry();
    auto it = tables.byName.find(name);
    return it == tables.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& tables = Registry();
    auto it = tables.byType.find(type);
    return it == tables.byType.end() ? nullptr : it->second;
}
