/*
 * Reads template-bound UI handlers from JSON and calls them. Read checks the component type,
 * operation and argument against the component registry, then hands the reader a callback that
 * turns the target object into a component. Invoke later uses the stored target, operation and
 * argument, with no further lookup by name.
 */
#include "platform/ui/UIEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace {

// The returned reference points into `j`, so it is valid only while that JSON value lives
// unchanged.
const std::string& StringMember(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) throw FieldError(std::string("missing \"") + key + "\"");
    if (!it->is_string()) throw FieldError("expected a name", std::string("/") + key);
    return it->get_ref<const std::string&>();
}

Component* FirstOfType(const GameObject& object, const ComponentType& type) {
    for (const auto& c : object.components()) {
        // Compares type descriptors by address, so the component's type must be exactly the named
        // one. The first live match in component order wins.
        if (c->IsAlive() && c->type() == &type) return c.get();
    }
    return nullptr;
}

}  // namespace

void UIHandler::Invoke() const {
    Component* component = target.Get();
    if (!component || !method) return;
    if (method->takesInt()) {
        method->invokeWithInt(*component, argument);
    } else {
        method->invoke(*component);
    }
}

void FieldTraits<UIHandler>::Read(const nlohmann::json& j, UIHandler& v, FieldReader& r) {
    if (!j.is_object())
        throw FieldError("expected {\"target\": path, \"component\": type, \"method\": name}");
    // Refusing unknown keys turns a misspelt "argument" into an error at that key instead of
    // silently dropping it.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
            throw FieldError("unknown key \"" + it.key() + "\"", "/" + it.key());
    }
    const std::string& typeName = StringMember(j, "component");
    const std::string& methodName = StringMember(j, "method");
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) throw FieldError("unknown component type \"" + typeName + "\"", "/component");
    // Looked up before the argument is examined, because the operation decides whether an argument
    // is required or refused.
    v.method = type->FindMethod(methodName);
    if (!v.method) throw FieldError(typeName + " has no operation \"" + methodName + "\"", "/method");
    const auto argument = j.find("argument");
    if (v.method->takesInt() && argument == j.end())
        throw FieldError(typeName + "." + methodName + " takes a whole number: missing \"argument\"");
    if (!v.method->takesInt() && argument != j.end())
        throw FieldError(typeName + "." + methodName + " takes no argument", "/argument");
    v.argument = 0;
    if (argument != j.end()) {
        if (!argument->is_number_integer()) throw FieldError("expected a whole number", "/argument");
        v.argument = argument->get<int>();
    }
    v.target = nullptr;
    // The callback holds `v` by reference, so `v` must stay at its address until the reader has
    // run it. It returns false when the object has no live component of the type.
    r.ReferObject(StringMember(j, "target"), [&v, type](GameObject* object) {
        v.target = FirstOfType(*object, *type);
        return v.target != nullptr;
    });
}
