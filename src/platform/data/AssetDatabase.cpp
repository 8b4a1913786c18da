/*
 * Keeps two process-wide tables keyed by exact type: named pointers, and one loader per type. Find
 * tries the pointers first, then the loader, and stores what it returns.
 */
#include "platform/data/AssetDatabase.h"

#include <map>
#include <unordered_map>

namespace {

struct Tables {
    std::map<std::pair<std::type_index, std::string>, void*> assets;
    std::unordered_map<std::type_index, AssetDatabase::Loader> loaders;
};

Tables& Db() {
    // Built on the first call, so static initializers in other sources can already use it.
    static Tables tables;
    return tables;
}

}  // namespace

void AssetDatabase::Add(std::type_index type, const std::string& name, void* asset) {
    Db().assets[{type, name}] = asset;
}

void AssetDatabase::Remove(std::type_index type, const std::string& name) {
    Db().assets.erase({type, name});
}

void* AssetDatabase::Find(std::type_index type, const std::string& name) {
    auto& db = Db();
    auto it = db.assets.find({type, name});
    if (it != db.assets.end()) return it->second;
    auto loader = db.loaders.find(type);
    if (loader == db.loaders.end()) return nullptr;
    void* loaded = loader->second(name);
    // A null result is not stored, so the next Find asks the loader again.
    if (loaded) db.assets[{type, name}] = loaded;
    return loaded;
}

void AssetDatabase::SetLoader(std::type_index type, Loader loader) {
    Db().loaders[type] = std::move(loader);
}

void AssetDatabase::Clear() {
    Db().assets.clear();
    Db().loaders.clear();
}
