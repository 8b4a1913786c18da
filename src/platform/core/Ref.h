#pragma once
// A checked handle to an object or component that may be destroyed while the
// handle lives (a cached HUD, a tracked part). It reads as null from the moment
// its target is marked for destruction.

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

    T* Get() const {
        if (!target_) return nullptr;
        auto token = token_.lock();
        return token && token->alive ? target_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};
