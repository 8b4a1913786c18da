#pragma once
// What a button (or slider, or pointer area) calls when it fires: handlers bound in the
// template, which stay for the object's life, and listeners added at run time, which
// game code can remove again. A template binds a handler as
//   "onClick": [ {"target": "Panel/Menu", "component": "UIMainMenu", "method": "SetPlayButton"} ]
// where target is an object path inside the same template ("" is its root), component a
// registered type on that object and method an operation it registered with Method(...). An
// operation that takes a whole number gets it from the handler's "argument" (required for it,
// refused for the others).
// Clones keep the bound handlers (pointing into the clone) but not the run-time listeners.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Ref.h"

class Component;

using ListenerId = uint64_t;

/// One handler bound in a template: an operation of a component in the same tree.
struct UIHandler {
    Ref<Component> target;
    const FieldInfo* method = nullptr;
    /// Passed to an operation that takes a whole number.
    int argument = 0;

    /// Calls the operation unless its component has been destroyed.
    void Invoke() const;
};

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Handlers bound in the template, called first, in list order.
    std::vector<UIHandler> handlers;

    ListenerId AddListener(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    /// Removes the run-time listeners; the template's handlers stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    /// Calls the handlers, then the listeners present when it was called (a listener may remove
    /// or add listeners, which takes effect at the next call).
    void Invoke(Args... args) const {
        const std::vector<UIHandler> bound = handlers;
        for (const UIHandler& handler : bound)
            handler.Invoke();
        const auto listeners = listeners_;
        for (const auto& entry : listeners)
            entry.second(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextId_ = 1;
};

template <>
struct FieldTraits<UIHandler> {
    static void Read(const nlohmann::json& j, UIHandler& v, FieldReader& r);
    static void Copy(UIHandler& dst, const UIHandler& src, const CloneMap& m) {
        dst.target = m.Remap(src.target.Get());
        dst.method = src.method;
        dst.argument = src.argument;
    }
};

template <class... Args>
struct FieldTraits<UIEvent<Args...>> {
    static void Read(const nlohmann::json& j, UIEvent<Args...>& v, FieldReader& r) {
        FieldTraits<std::vector<UIHandler>>::Read(j, v.handlers, r);
    }
    static void Copy(UIEvent<Args...>& dst, const UIEvent<Args...>& src, const CloneMap& m) {
        FieldTraits<std::vector<UIHandler>>::Copy(dst.handlers, src.handlers, m);
    }
};
