/*
 * Turns JSON files into prototype trees and caches them by normalized file path. Requests arrive
 * through Load, LoadScene or the AssetDatabase loader and go to Acquire, which returns the cached
 * tree or parses the file and calls Build. Build adds the cache entry, and Fill runs a TreeBuilder
 * over the document. A template that a nested "template" key names is built at once and cloned in,
 * while one named by a field is queued and built after the outermost tree. If that outermost build
 * fails, everything it cached is removed again. The shared state has no lock, so apart from
 * ParseFile, which does not touch it, this belongs on one thread.
 */
#include "platform/data/TemplateLoader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/GameFolders.h"
#include "platform/data/JsonText.h"
#include "platform/data/Template.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One cached file. The scene flag records which kind it was built as, and a pinned entry is passed
// over by ReleaseUnused.
struct Entry {
    std::shared_ptr<Template> tmpl;
    bool scene = false;
    bool pinned = false;
    /// False until its tree is complete.
    bool built = false;
};

// One level of the build stack: the file is compared to detect a cycle, the name is printed in the
// chain.
struct Building {
    std::string file;
    std::string name;
};

// Drops a trailing slash, so "/game/assets/" becomes "/game/assets". Shown relies on this: it
// takes the parent of the root, and with the slash kept that parent would be the assets folder
// itself.
std::string NormalRoot(const std::string& path) {
    fs::path root = fs::absolute(fs::path(path)).lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    return root.generic_string();
}

struct LoaderState {
    std::string root = NormalRoot(GameFolders::Assets().string());
    std::map<std::string, Entry> cache;                // by file
    std::map<std::string, std::string> databaseNames;  // names handed to the AssetDatabase -> their file
    std::vector<Building> building;                    // trees being built, outermost first
    std::vector<std::string> referred;                 // files named by fields, built after the current one
    std::vector<std::string> addedSinceOutermost;      // files cached since the outermost build began
};

// Constructed on first use, which is also when the default root is read from GameFolders.
LoaderState& State() {
    static LoaderState state;
    return state;
}

// The keys BuildNode accepts. A new key needs an entry here, a larger array size and code in
// BuildNode that reads it; without the entry it is refused as unknown.
constexpr std::array<std::string_view, 10> kNodeKeys = {"name",       "tag",     "active",   "position",
                                                        "rotation",   "scale",   "template", "overrides",
                                                        "components", "children"};

/// Objects nested deeper than this in one file are refused: the tree is built, cloned and destroyed
/// recursively, and a runaway nesting would overflow the stack. The shipped data nests 6 deep.
constexpr int kMaxNesting = 64;

bool IsNodeKey(const std::string& key) {
    return std::find(kNodeKeys.begin(), kNodeKeys.end(), key) != kNodeKeys.end();
}

/// `at` extended by one JSON pointer step, escaped as JSON pointers require.
std::string Child(const std::string& at, const std::string& key) {
    std::string out = at + "/";
    // Going character by character keeps the inserted "~" from being escaped again. The key
    // "Body/Wheel" below "/overrides" gives "/overrides/Body~1Wheel".
    for (char ch : key) {
        if (ch == '~') {
            out += "~0";
        } else if (ch == '/') {
            out += "~1";
        } else {
            out += ch;
        }
    }
    return out;
}

// Step to a list element, such as "/children/2". The key is not escaped, so pass a plain literal.
std::string Child(const std::string& at, const char* key, size_t index) {
    return at + "/" + key + "/" + std::to_string(index);
}

// Without a slash, rfind returns npos and adding 1 wraps to 0, so the whole name is returned.
// "UIPrefabs/MainMenu" gives "MainMenu".
std::string LastSegment(const std::string& name) {
    return name.substr(name.rfind('/') + 1);
}

/// Copies `src`'s subtree into the empty `dst`, recording each pair in `map`.
void CloneInto(GameObject& dst, const GameObject& src, CloneMap& map) {
    dst.name = src.name;
    dst.tag = src.tag;
    dst.SetActive(src.activeSelf());
    dst.transform()->SetLocalPosition(src.transform()->localPosition());
    dst.transform()->SetLocalRotation(src.transform()->localRotation());
    dst.transform()->SetLocalScale(src.transform()->localScale());
    map.Add(&src, &dst);
    for (const auto& component : src.components()) {
        auto copy = component->type()->Create();
        copy->SetEnabled(component->enabled());
        // Recorded before the move below, which leaves copy empty.
        map.Add(component.get(), copy.get());
        dst.AddComponent(std::move(copy));
    }
    for (Transform* child : src.transform()->children())
        CloneInto(*dst.CreateChild(""), *child->gameObject(), map);
}

/// Copies the field values once every object of the copy exists, so references land in the copy.
void CopyClonedFields(const GameObject& src, const CloneMap& map) {
    for (const auto& component : src.components()) {
        // Remap finds the counterpart that CloneInto recorded, so this must get the same map,
        // after CloneInto has finished the whole tree.
        component->type()->CopyFields(*map.Remap(component.get()), *component, map);
    }
    for (Transform* child : src.transform()->children())
        CopyClonedFields(*child->gameObject(), map);
}

// Compares the exact type, so a component of a derived type does not match. With two components of
// one type, the earlier one is returned.
Component* FirstOfType(const GameObject& object, const ComponentType& type) {
    for (const auto& component : object.components()) {
        if (component->type() == &type) return component.get();
    }
    return nullptr;
}

}  // namespace

/// Builds one file's tree into its root, then resolves the references its fields hold.
class TemplateLoader::TreeBuilder final : public FieldReader {
public:
    // Keeps references to shown and root, so both must outlive the builder. One builder serves one
    // file, because references_ collects that file's pending paths.
    TreeBuilder(const std::string& shown, GameObject& root, Kind kind)
        : shown_(shown), root_(root), kind_(kind) {}

    void Build(const json& doc) {
        if (kind_ == Kind::Scene) {
            BuildScene(doc);
        } else {
            // Checked ahead of BuildNode, which would otherwise report "objects" merely as an
            // unknown key.
            if (doc.is_object() && doc.contains("objects"))
                Fail("/objects", "a scene file cannot be used as a template");
            BuildNode(root_, doc, "", 1);
        }
        // Runs once the tree is complete, so a field may name an object that appears later in the
        // file.
        ResolveReferences();
    }

    // Called back from a field's read. It stores the path and the current fieldAt_, so an error
    // found later in ResolveReferences still points at the field that asked.
    void ReferObject(const std::string& path, std::function<bool(GameObject*)> assign) override {
        references_.push_back({fieldAt_, path, std::move(assign)});
    }

    // A field that names a template needs just its address, so Refer may return one whose tree is
    // still empty. That lets two templates name each other in fields without endless recursion. An
    // unknown name gives null.
    void* FindAsset(std::type_index type, const std::string& name) override {
        if (type != std::type_index(typeid(Template))) return AssetDatabase::Find(type, name);
        const auto file = FindTemplateFile(name);
        return file ? Refer(*file, name) : nullptr;
    }

private:
    struct Reference {
        std::string at;
        std::string path;
        std::function<bool(GameObject*)> assign;
    };

    // The location is a JSON pointer into the file, with "" standing for the document itself.
    [[noreturn]] void Fail(const std::string& at, const std::string& message) const {
        throw DataError(shown_, at, message);
    }

    template <class T>
    T Read(const json& j, const std::string& at) {
        T value{};
        try {
            FieldTraits<T>::Read(j, value, *this);
        } catch (const FieldError& e) {
            // The path in a FieldError is relative to the value being read, so the value's own
            // location goes in front.
            Fail(at + e.path, e.what());
        }
        return value;
    }

    const json& ExpectList(const json& j, const std::string& at) const {
        if (!j.is_array()) Fail(at, "expected a list");
        return j;
    }

    void BuildScene(const json& doc) {
        if (!doc.is_object()) Fail("", "expected {\"objects\": [...]}");
        // The objects list is the one key a scene file may have, so a misspelled key is reported
        // instead of ignored.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") Fail(Child("", it.key()), "unknown key \"" + it.key() + "\"");
        }
        const auto objects = doc.find("objects");
        if (objects == doc.end()) Fail("", "missing \"objects\"");
        ExpectList(*objects, "/objects");
        // The holder stays inactive so that cloning it runs nothing; LoadScene moves the objects out.
        root_.SetActive(false);
        for (size_t i = 0; i < objects->size(); ++i) {
            BuildNode(*root_.CreateChild("GameObject"), (*objects)[i], "/objects/" + std::to_string(i), 1);
        }
    }

    /// `depth` counts the objects from the file's outermost one (1) down to this one.
    void BuildNode(GameObject& target, const json& node, const std::string& at, int depth) {
        if (!node.is_object()) Fail(at, "expected an object");
        // Depth 64 is accepted and 65 refused, before anything is built for that node.
        if (depth > kMaxNesting)
            Fail(at, "objects nested more than " + std::to_string(kMaxNesting) + " deep");
        // Every key is checked before the node changes the target. The reads below follow a fixed
        // order, so the order of keys in the file has no effect on the result.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!IsNodeKey(it.key())) Fail(Child(at, it.key()), "unknown key \"" + it.key() + "\"");
        }
        const auto member = [&node](const char* key) {
            const auto it = node.find(key);
            return it == node.end() ? nullptr : &*it;
        };
        const json* nested = member("template");
        // Must come first: cloning overwrites the name, tag, active flag and local pose, and the
        // node's own keys then replace what they mention.
        if (nested) CloneTemplate(target, *nested, Child(at, "template"));
        if (const json* v = member("name")) target.name = Read<std::string>(*v, Child(at, "name"));
        if (const json* v = member("tag")) target.tag = Read<std::string>(*v, Child(at, "tag"));
        if (const json* v = member("active")) target.SetActive(Read<bool>(*v, Child(at, "active")));
        Transform* t = target.transform();
        if (const json* v = member("position")) t->SetLocalPosition(Read<Vector3>(*v, Child(at, "position")));
        if (const json* v = member("rotation"))
            t->SetLocalRotation(Read<Quaternion>(*v, Child(at, "rotation")));
        if (const json* v = member("scale")) t->SetLocalScale(Read<Vector3>(*v, Child(at, "scale")));
        // Applied before this node's own components and children exist, so an override can reach
        // just what the template brought in.
        if (const json* v = member("overrides")) {
            if (!nested) Fail(Child(at, "overrides"), "overrides need a \"template\" to apply to");
            ApplyOverrides(target, *v, Child(at, "overrides"));
        }
        if (const json* v = member("components")) {
            const json& list = ExpectList(*v, Child(at, "components"));
            for (size_t i = 0; i < list.size(); ++i)
                AddComponent(target, list[i], Child(at, "components", i));
        }
        if (const json* v = member("children")) {
            const json& list = ExpectList(*v, Child(at, "children"));
            for (size_t i = 0; i < list.size(); ++i) {
                // New children come after those cloned from the template, and each starts with a
                // default name that its "name" key can replace.
                BuildNode(*target.CreateChild("GameObject"), list[i], Child(at, "children", i), depth + 1);
            }
        }
    }

    void CloneTemplate(GameObject& target, const json& value, const std::string& at) {
        if (!value.is_string()) Fail(at, "expected a template name");
        const std::string& name = value.get_ref<const std::string&>();
        const auto file = FindTemplateFile(name);
        if (!file) Fail(at, "unknown template \"" + name + "\"");
        const auto& building = State().building;
        // This check has to precede Acquire, because a file under construction is already cached
        // and would be returned half built. With A including B and B including A, the stack is A,
        // B and the message shows "A -> B -> A". The chain starts at the repeated template, not at
        // the outermost one.
        const auto first = std::find_if(building.begin(), building.end(),
                                        [&](const Building& b) { return b.file == *file; });
        if (first != building.end()) {
            std::string chain;
            for (auto it = first; it != building.end(); ++it)
                chain += it->name + " -> ";
            Fail(at, "template \"" + name + "\" includes itself (" + chain + name + ")");
        }
        // Acquire hands back a finished tree, building it first if needed; holding the shared
        // pointer keeps it alive while it is cloned.
        const auto nested = Acquire(*file, name, Kind::Template, true);
        CloneMap map;
        CloneInto(target, nested->root(), map);
        CopyClonedFields(nested->root(), map);
    }

    void ApplyOverrides(GameObject& target, const json& overrides, const std::string& at) {
        if (!overrides.is_object()) Fail(at, "expected {\"ComponentType\": {fields}}");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string& key = it.key();
            const std::string keyAt = Child(at, key);
            // The part after the last slash is the component type and the part before it the
            // object path below the target. "Body/Wheel/Spinner" means Spinner on "Body/Wheel";
            // plain "Spinner" means the target itself.
            const size_t slash = key.rfind('/');
            const std::string objectPath = slash == std::string::npos ? "" : key.substr(0, slash);
            const std::string typeName = key.substr(slash == std::string::npos ? 0 : slash + 1);
            GameObject* object = &target;
            if (!objectPath.empty()) {
                Transform* found = target.transform()->Find(objectPath);
                if (!found) Fail(keyAt, "the nested template has no object \"" + objectPath + "\"");
                object = found->gameObject();
            }
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) Fail(keyAt, "unknown component type \"" + typeName + "\"");
            Component* component = FirstOfType(*object, *type);
            if (!component) Fail(keyAt, "\"" + object->name + "\" has no " + typeName + " to override");
            component->SetOrigin(std::make_shared<DataOrigin>(DataOrigin{shown_, keyAt}));
            ReadFields(*component, *type, it.value(), keyAt, false);
        }
    }

    void AddComponent(GameObject& target, const json& node, const std::string& at) {
        if (!node.is_object()) Fail(at, "expected a component {\"type\": ...}");
        const auto typeName = node.find("type");
        if (typeName == node.end()) Fail(at, "missing \"type\"");
        if (!typeName->is_string()) Fail(Child(at, "type"), "expected a component type name");
        const ComponentType* type = ComponentRegistry::Find(typeName->get_ref<const std::string&>());
        if (!type) Fail(at, "unknown component type \"" + typeName->get<std::string>() + "\"");
        // The object takes ownership before the fields are read, and the raw pointer refers to the
        // component it now holds.
        Component* component = target.AddComponent(type->Create());
        component->SetOrigin(std::make_shared<DataOrigin>(DataOrigin{shown_, at}));
        ReadFields(*component, *type, node, at, true);
    }

    // Fields not mentioned keep their value: what Create gave a new component, or what the
    // template had for an override. hasType says that "type" names the component and is to be
    // skipped; otherwise it is looked up like any field.
    void ReadFields(Component& component, const ComponentType& type, const json& fields,
                    const std::string& at, bool hasType) {
        if (!fields.is_object()) Fail(at, "expected an object of fields");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            const std::string fieldAt = Child(at, key);
            if (hasType && key == "type") continue;
            // Handled ahead of the field lookup, so this key works for components of any type.
            if (key == "enabled") {
                component.SetEnabled(Read<bool>(it.value(), fieldAt));
                continue;
            }
            const FieldInfo* field = type.FindField(key);
            if (!field) Fail(fieldAt, "unknown field \"" + key + "\" of " + type.name);
            // Set before the read, since ReferObject copies it from inside that call.
            fieldAt_ = fieldAt;
            try {
                field->read(component, it.value(), *this);
            } catch (const FieldError& e) {
                Fail(fieldAt + e.path, e.what());
            }
        }
    }

    GameObject* Resolve(const std::string& path) const {
        // An empty path means the template's own root. In a scene the root is just the holder for
        // the listed objects, so there it resolves to nothing and is reported as an error.
        if (path.empty()) return kind_ == Kind::Scene ? nullptr : &root_;
        Transform* found = root_.transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }

    void ResolveReferences() {
        for (const Reference& ref : references_) {
            GameObject* object = Resolve(ref.path);
            if (!object) {
                Fail(ref.at,
                     "no object at \"" + ref.path + "\"" +
                         (kind_ == Kind::Scene ? " (scene paths start with a root object's name)" : ""));
            }
            // assign returns false when the object exists but lacks the component the field wants.
            if (!ref.assign(object)) {
                Fail(ref.at, (ref.path.empty() ? std::string("the root") : "\"" + ref.path + "\"") +
                                 " has no component of the field's type");
            }
        }
    }

    const std::string& shown_;
    GameObject& root_;
    Kind kind_;
    std::string fieldAt_;
    std::vector<Reference> references_;
};

// The comma expression runs InstallDatabaseLoader while statics are initialised, so no explicit
// setup call is needed.
const bool TemplateLoader::databaseLoaderInstalled_ = (InstallDatabaseLoader(), true);

// The cache keeps ownership. The entry is pinned, so the pointer survives ReleaseUnused but not
// Clear. A missing template throws with the list of searched folders.
Template* TemplateLoader::Load(const std::string& name) {
    const auto file = FindTemplateFile(name);
    if (!file) {
        std::string dirs;
        for (const std::string& dir : searchDirs())
            dirs += (dirs.empty() ? "" : ", ") + dir + "/";
        throw DataError("template \"" + name + "\" not found in " + Shown(State().root) + "/ (" + dirs + ")");
    }
    return Acquire(*file, name, Kind::Template, true).get();
}

// Leaves the cache alone: entries are keyed by full path, so trees loaded from the former root
// stay until Clear.
void TemplateLoader::SetAssetsRoot(const std::string& path) {
    State().root = NormalRoot(path);
}

const std::string& TemplateLoader::assetsRoot() {
    return State().root;
}

// Order matters: FindTemplateFile takes the first match, so "templates" wins over "levels" for the
// same name.
const std::vector<std::string>& TemplateLoader::searchDirs() {
    static const std::vector<std::string> dirs{"templates", "levels", "scene", "Resources"};
    return dirs;
}

std::vector<std::string> TemplateLoader::NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code passed, a missing folder yields an empty list instead of an exception.
    // Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(fs::path(State().root) / dir, ec)) {
        std::error_code ignored;
        if (entry.path().extension() == ".json" && entry.is_regular_file(ignored))
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, and scene indices depend on this list. The comparison is by
    // character, so "Level10" sorts before "Level2".
    std::sort(names.begin(), names.end());
    return names;
}

std::string TemplateLoader::ShownFile(const std::string& dir, const std::string& name) {
    return Shown(FileUnder(dir, name));
}

// Frees the cached trees, so pointers from Load or the AssetDatabase end here unless a shared
// pointer still holds the tree. It must not run during a build, because Fill looks its entry up
// again when it finishes.
void TemplateLoader::Clear() {
    auto& state = State();
    // The database was handed raw pointers into the cache, so its names are removed before the
    // trees go.
    for (const auto& [name, file] : state.databaseNames)
        AssetDatabase::Remove(typeid(Template), name);
    state.databaseNames.clear();
    state.cache.clear();
    InstallDatabaseLoader();
}

std::shared_ptr<Template> TemplateLoader::Acquire(const std::string& file, const std::string& name, Kind kind,
                                                  bool pin) {
    auto& state = State();
    if (auto cached = Cached(file, kind, pin)) {
        // A file still in this queue has a cache entry but an empty tree. Taking it off the queue
        // also stops BuildReferred from filling it again, which would duplicate its contents.
        const auto referred = std::find(state.referred.begin(), state.referred.end(), file);
        if (referred != state.referred.end()) {
            // Named by a field earlier in this build and needed whole now.
            state.referred.erase(referred);
            Fill(file, *cached, kind, ParseFile(file, cached->file()));
        }
        return cached;
    }
    // Parsing happens before Build adds an entry, so a file that does not parse leaves nothing in
    // the cache.
    return Build(file, name, kind, pin, ParseFile(file, Shown(file)));
}

std::shared_ptr<Template> TemplateLoader::Build(const std::string& file, const std::string& name, Kind kind,
                                                bool pin, const json& doc) {
    // A document parsed over several frames may arrive after another request has built the same
    // file; the cached tree then wins and doc goes unused.
    if (auto cached = Cached(file, kind, pin)) return cached;
    auto& state = State();
    // Queued templates and rollback are left to the outermost call, as a nested failure passes
    // through it anyway.
    const bool outermost = state.building.empty();
    // The entry exists before its tree, so a field in the file can refer to the template being
    // built.
    auto tmpl = AddEntry(file, name, kind, pin);
    try {
        Fill(file, *tmpl, kind, doc);
        if (outermost) BuildReferred();
    } catch (...) {
        if (outermost) RollBackFailedLoad();
        throw;
    }
    if (outermost) state.addedSinceOutermost.clear();
    return tmpl;
}

std::shared_ptr<Template> TemplateLoader::Cached(const std::string& file, Kind kind, bool pin) {
    auto& state = State();
    const auto it = state.cache.find(file);
    if (it == state.cache.end()) return nullptr;
    Entry& entry = it->second;
    // One file cannot serve as both kinds, since a scene's root is an inactive holder rather than
    // an object of its own.
    if (entry.scene != (kind == Kind::Scene)) {
        throw DataError(entry.tmpl->file(), "",
                        entry.scene ? "a scene file cannot be used as a template"
                                    : "not a scene file: expected {\"objects\": [...]}");
    }
    // Pinning is one way here: a later call with pin false does not undo it.
    if (pin) entry.pinned = true;
    return entry.tmpl;
}

// Pins the entry because the field keeps a raw pointer, which the use count in ReleaseUnused
// cannot see.
Template* TemplateLoader::Refer(const std::string& file, const std::string& name) {
    if (auto cached = Cached(file, Kind::Template, true)) return cached.get();
    Template* tmpl = AddEntry(file, name, Kind::Template, true).get();
    State().referred.push_back(file);
    return tmpl;
}

std::shared_ptr<Template> TemplateLoader::AddEntry(const std::string& file, const std::string& name,
                                                   Kind kind, bool pin) {
    auto& state = State();
    auto root = std::make_unique<GameObject>(kind == Kind::Scene ? name : LastSegment(name));
    auto tmpl = std::make_shared<Template>(name, Shown(file), std::move(root));
    state.cache[file] = Entry{tmpl, kind == Kind::Scene, pin, false};
    // Noted so that RollBackFailedLoad can remove the entry if the outermost build fails.
    state.addedSinceOutermost.push_back(file);
    return tmpl;
}

// Puts the file on the build stack for as long as its tree is built and takes it off on failure
// too; a stale entry would cause false cycle errors and make the next Build think it is nested.
void TemplateLoader::Fill(const std::string& file, Template& tmpl, Kind kind, const json& doc) {
    auto& state = State();
    state.building.push_back({file, tmpl.name()});
    try {
        TreeBuilder(tmpl.file(), *tmpl.root_, kind).Build(doc);
    } catch (...) {
        state.building.pop_back();
        throw;
    }
    state.building.pop_back();
    // Reached after the tree's own references resolve. Templates its fields name may still be
    // waiting in the queue.
    state.cache.at(file).built = true;
}

void TemplateLoader::BuildReferred() {
    auto& state = State();
    // Filling one template can queue more, so this runs until the queue is empty. The loop
    // replaces recursion, so a long chain of field references does not deepen the stack.
    while (!state.referred.empty()) {
        // Copied, because pop_back destroys the stored string.
        const std::string file = state.referred.back();
        state.referred.pop_back();
        Template& tmpl = *state.cache.at(file).tmpl;
        Fill(file, tmpl, Kind::Template, ParseFile(file, tmpl.file()));
    }
}

// Also drops templates that were completed during the failed build, since their fields may point
// at ones being removed. Entries cached before it began stay.
void TemplateLoader::RollBackFailedLoad() {
    auto& state = State();
    for (const std::string& file : state.addedSinceOutermost) {
        state.cache.erase(file);
        // Different names can lead to the same file, so the whole map is scanned for each one.
        for (auto it = state.databaseNames.begin(); it != state.databaseNames.end();) {
            if (it->second == file) {
                AssetDatabase::Remove(typeid(Template), it->first);
                it = state.databaseNames.erase(it);
            } else {
                ++it;
            }
        }
    }
    state.addedSinceOutermost.clear();
    state.referred.clear();
}

// Touches none of the shared state, which lets SceneLoader run it on a worker. The display name is
// passed in because Shown reads the current root.
json TemplateLoader::ParseFile(const std::string& file, const std::string& shownAs) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(shownAs + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    json doc;
    std::string error;
    if (!json_text::Parse(text.str(), /*comments=*/true, doc, error)) throw DataError(shownAs + ": " + error);
    return doc;
}

std::optional<std::string> TemplateLoader::FindTemplateFile(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::error_code ignored;
    for (const std::string& dir : searchDirs()) {
        std::string file = FileUnder(dir, name);
        if (fs::is_regular_file(file, ignored)) return file;
    }
    // Tried last, so a file in the search folders takes precedence over one with the same name
    // here.
    std::string generated =
        (GameFolders::Resources() / "templates" / (name + ".json")).lexically_normal().generic_string();
    if (fs::is_regular_file(generated, ignored)) return generated;
    return std::nullopt;
}

// Normalizing gives different spellings one cache key: "UI/../Car" and "Car" both end in
// "templates/Car.json". The extension is appended, so "v1.2" becomes "v1.2.json".
std::string TemplateLoader::FileUnder(const std::string& dir, const std::string& name) {
    return (fs::path(State().root) / dir / (name + ".json")).lexically_normal().generic_string();
}

std::string TemplateLoader::Shown(const std::string& file) {
    // Measured from the root's parent to keep the folder name: with root "/game/assets",
    // "/game/assets/scene/Menu.json" shows as "assets/scene/Menu.json". A file outside that parent
    // is shown unchanged.
    const fs::path relative = fs::path(file).lexically_relative(fs::path(State().root).parent_path());
    if (relative.empty() || *relative.begin() == "..") return file;
    return relative.generic_string();
}

// Unlike Load, an unknown name gives null here; bad data in a file that exists still throws.
void TemplateLoader::InstallDatabaseLoader() {
    AssetDatabase::SetLoader<Template>([](const std::string& name) -> Template* {
        const auto file = FindTemplateFile(name);
        if (!file) return nullptr;
        Template* found = Acquire(*file, name, Kind::Template, true).get();
        // Recorded after Acquire succeeds, so that Clear and RollBackFailedLoad can withdraw the
        // name along with its file.
        State().databaseNames[name] = *file;
        return found;
    });
}

int TemplateLoader::ReleaseUnused() {
    auto& cache = State().cache;
    int freed = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        const Entry& entry = it->second;
        // A use count of 1 means the cache is the sole shared owner. Unbuilt entries stay because
        // a running build still needs them.
        if (!entry.pinned && entry.built && entry.tmpl.use_count() == 1) {
            it = cache.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

// Loads in one call and adds to the scene without unloading what is there. The returned roots are
// in file order.
std::vector<GameObject*> LoadScene(const std::string& name, Scene& scene) {
    const std::string file = TemplateLoader::FileUnder("scene", name);
    std::error_code ignored;
    // Checked up front so that a wrong name is reported as a missing scene, not as a read error.
    if (!fs::is_regular_file(file, ignored))
        throw DataError(TemplateLoader::Shown(file) + ": no such scene file");
    const auto tmpl = TemplateLoader::Acquire(file, name, TemplateLoader::Kind::Scene, true);
    return InstantiateScene(*tmpl, scene);
}

std::vector<GameObject*> InstantiateScene(const Template& sceneData, Scene& scene) {
    // One clone of the whole file remaps references between its objects; moving each object out of the
    // inactive holder then wakes it, in file order.
    GameObject* holder = scene.Instantiate(sceneData.root());
    // A copy of the list, because SetParent below takes each child out of the holder while the
    // loop runs.
    const std::vector<Transform*> arriving = holder->transform()->children();
    std::vector<GameObject*> roots;
    for (Transform* t : arriving) {
        t->SetParent(nullptr, false);
        roots.push_back(t->gameObject());
    }
    // Destroyed after its children have moved out, so they do not go with it.
    scene.Destroy(holder);
    return roots;
}
