#pragma once
// Named assets (materials, meshes, templates, clips) by type, as designer data
// refers to them. The owning module adds its assets or installs a loader that is
// asked on a miss (templates load lazily that way). Nothing here owns an asset.

#include <functional>
#include <string>
#include <typeindex>

class AssetDatabase {
public:
    using Loader = std::function<void*(const std::string& name)>;

    template <class T>
    static void Add(const std::string& name, T* asset) {
        Add(std::type_index(typeid(T)), name, asset);
    }
    /// The named asset, asking the type's loader on a miss; null when there is none.
    template <class T>
    static T* Find(const std::string& name) {
        return static_cast<T*>(Find(std::type_index(typeid(T)), name));
    }
    template <class T>
    static void SetLoader(std::function<T*(const std::string&)> loader) {
        SetLoader(std::type_index(typeid(T)), [loader](const std::string& n) -> void* { return loader(n); });
    }

    static void Add(std::type_index type, const std::string& name, void* asset);
    static void Remove(std::type_index type, const std::string& name);
    static void* Find(std::type_index type, const std::string& name);
    static void SetLoader(std::type_index type, Loader loader);
    /// Forgets every asset and loader (tests; the owners keep their objects).
    static void Clear();
};
