#pragma once
// The start-up clones each long-lived manager from its template once. A manager publishes itself in
// its class-wide Instance and survives scene loads; a second copy (a template cloned again) removes
// its own object and leaves the first one in charge.

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

/// Makes `self` T::Instance and keeps its object across scene loads; false, with `self`'s object
/// marked for destruction, when another T already holds Instance.
template <class T>
bool ClaimInstance(T* self) {
    if (T::Instance && T::Instance != self) {
        Destroy(self->gameObject());
        return false;
    }
    T::Instance = self;
    DontDestroyOnLoad(self->gameObject());
    return true;
}

/// Clears T::Instance when `self` holds it.
template <class T>
void ReleaseInstance(T* self) {
    if (T::Instance == self) T::Instance = nullptr;
}
