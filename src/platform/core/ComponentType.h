#pragma once
// The component registry: every component type that templates may carry is
// registered once with its name, a factory and its designer fields. The same
// field table sets fields from template JSON and copies them when an object is
// cloned, so a field is declared in exactly one place.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Component;
class CloneMap;
class FieldReader;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    /// A new component of this type, tagged with it.
    std::unique_ptr<Component> Create() const;
    void CopyFields(Component& dst, const Component& src, const CloneMap& map) const;
};

class ComponentRegistry {
public:
    template <class T>
    static const ComponentType& Register(std::string name, std::vector<FieldInfo> fields) {
        return Add(ComponentType{std::move(name), std::type_index(typeid(T)),
                                 [] { return std::unique_ptr<Component>(new T()); }, std::move(fields)});
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    template <class T>
    static const ComponentType* Find() {
        return Find(std::type_index(typeid(T)));
    }

private:
    static const ComponentType& Add(ComponentType type);
};

/// Registers a component type with its designer fields at program start:
/// REGISTER_COMPONENT(Spinner, Field("speed", &Spinner::speed))
#define REGISTER_COMPONENT(Type, ...)                                                               \
    static const ComponentType& registered##Type##_ [[maybe_unused]] =                             \
        ComponentRegistry::Register<Type>(#Type, std::vector<FieldInfo>{__VA_ARGS__})
