#pragma once
// The enabled components of one render type, in the order they were enabled. Components
// join in OnEnable and leave in OnDisable, so the renderer never scans the whole scene.

#include <algorithm>
#include <vector>

template <class T>
class RenderList {
public:
    static void Add(T* item) { items_.push_back(item); }
    static void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    static const std::vector<T*>& items() { return items_; }

private:
    static inline std::vector<T*> items_;
};
