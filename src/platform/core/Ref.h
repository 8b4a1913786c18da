#pragma once
// A checked handle to an object, a component or a transform that may be destroyed
// while the handle lives (a cached HUD, a tracked part, the ring's lists). It reads
// as null from the moment its target is marked for destruction, and it never touches
// the target to find that out, so it stays safe after the target's memory is freed.
//
// It converts to a plain pointer (null once the target is destroyed), so game code
// uses it like one: `if (ring->CurrentPivotGameObject)`, `for (GameObject* part : LeftObjects)`.
// Keep the plain pointer it gives only within the current frame.

#include <cstddef>
#include <memory>

/// Shared by an object and the handles to it; cleared when the object is marked destroyed.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    template <class U>
    Ref(const Ref<U>& other) : target_(other.target_), token_(other.token_) {}

    void Reset(T* target = nullptr) {
        target_ = target;
        token_ = target ? target->LifeTokenOf() : std::weak_ptr<LifeToken>();
    }

    /// The target, or null when there is none or it has been destroyed.
    T* Get() const {
        if (!target_) return nullptr;
        auto token = token_.lock();
        return token && token->alive ? target_ : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};
