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

#include "platform/core/Component.h"

class CloneMap;
class FieldReader;

/// One entry of a component's table: a designer field (read + copy) or an
/// operation that buttons in templates can call by name (invoke, or invokeWithInt for an
/// operation that takes the whole number the template gives it).
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
    std::function<void(Component&)> invoke;
    std::function<void(Component&, int)> invokeWithInt;

    bool isMethod() const { return static_cast<bool>(invoke) || static_cast<bool>(invokeWithInt); }
    bool takesInt() const { return static_cast<bool>(invokeWithInt); }
};

/// An operation without arguments that a template's button may call: Method("SetPlayButton",
/// &UIMainMenu::SetPlayButton).
template <class C>
FieldInfo Method(std::string name, void (C::*method)()) {
    FieldInfo info;
    info.name = std::move(name);
    info.invoke = [method](Component& c) { (static_cast<C&>(c).*method)(); };
    return info;
}

/// An operation with one whole-number argument, which the template's handler gives:
/// Method("UIChange", &UIMainMenu::UIChange) bound with "argument": 2.
template <class C>
FieldInfo Method(std::string name, void (C::*method)(int)) {
    FieldInfo info;
    info.name = std::move(name);
    info.invokeWithInt = [method](Component& c, int argument) { (static_cast<C&>(c).*method)(argument); };
    return info;
}

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    /// The frame callbacks the type overrides (FrameCallbacks).
    uint8_t frameCallbacks = AllFrameCallbacks;

    /// The designer field called `fieldName` (operations are not fields), or null.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// The operation called `methodName`, or null.
    const FieldInfo* FindMethod(std::string_view methodName) const;
    /// A new component of this type, tagged with it.
    std::unique_ptr<Component> Create() const;
    void CopyFields(Component& dst, const Component& src, const CloneMap& map) const;
};

class ComponentRegistry {
public:
    template <class T>
    static const ComponentType& Register(std::string name, std::vector<FieldInfo> fields) {
        static_assert(SaysWhomItHears<T>(), "a component with trigger callbacks overrides HearsTrigger");
        return Add(ComponentType{std::move(name), std::type_index(typeid(T)),
                                 [] { return std::unique_ptr<Component>(new T()); }, std::move(fields),
                                 FrameCallbacksOf<T>()});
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
#define REGISTER_COMPONENT(Type, ...)                                  \
    static const ComponentType& registered##Type##_ [[maybe_unused]] = \
        ComponentRegistry::Register<Type>(#Type, std::vector<FieldInfo>{__VA_ARGS__})
