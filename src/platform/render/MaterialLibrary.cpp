#include "platform/render/MaterialLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/FieldTraits.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DesignerCheck.h"
#include "platform/data/GameFolders.h"
#include "platform/data/JsonText.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace {

struct Library {
    std::string directory = (GameFolders::Assets() / "materials").string();
    // Callers hold raw pointers into this map. The unique_ptr keeps a material's address fixed
    // while other names are added.
    std::map<std::string, std::unique_ptr<Material>> materials;
    std::map<std::string, std::string> failures;                // name -> the line already reported
    std::map<std::string, std::unique_ptr<Material>> standIns;  // for broken files named by templates
};

Library& Lib() {
    // Built on the first call, so GameFolders::Assets() is asked then and not during static
    // initialization.
    static Library library;
    return library;
}

// Reads one section ("colors", "floats", "vectors") of name -> value pairs.
template <class ReadValue>
void ReadSection(const nlohmann::json& json, const char* section, ReadValue read) {
    auto it = json.find(section);
    // Sections are optional, so an absent one leaves the material as it is.
    if (it == json.end()) return;
    if (!it->is_object())
        throw FieldError("expected an object of property: value", std::string("/") + section);
    for (auto p = it->begin(); p != it->end(); ++p) {
        try {
            read(p.key(), p.value());
        } catch (FieldError& e) {
            // The reader knows the path only from the value downwards, so the section and key go
            // in front: an error in _Color becomes "/colors/_Color". The bare throw passes on this
            // same edited exception.
            e.path = std::string("/") + section + "/" + p.key() + e.path;
            throw;
        }
    }
}

std::string PathOf(const std::string& name) {
    return Lib().directory + "/" + name + ".json";
}

/// `path` as error lines show files: from the assets folder's own name on, "assets/materials/Sky.json".
std::string Shown(const std::string& path) {
    const std::filesystem::path file(path);
    // Keeps the last two folder names and the file name, whatever the directory is:
    // "/tmp/x/y/Sky.json" is shown as "x/y/Sky.json".
    return (file.parent_path().parent_path().filename() / file.parent_path().filename() / file.filename())
        .generic_string();
}

// On null, `error` holds the full line to report. Recording the failure is left to Get.
Material* LoadFile(const std::string& name, std::string& error) {
    Library& lib = Lib();
    const std::string path = PathOf(name);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = Shown(path) + ": /: no such material file";
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    nlohmann::json json;
    std::string where;
    if (!json_text::Parse(text.str(), /*comments=*/true, json, where)) {
        error = Shown(path) + ": " + where;
        return nullptr;
    }
    auto material = std::make_unique<Material>();
    material->name = name;
    // Parse may stop halfway, so it fills a material nobody else can see yet. On failure the
    // unique_ptr discards it.
    if (!MaterialLibrary::Parse(json, *material, where)) {
        error = Shown(path) + ": " + where;
        return nullptr;
    }
    // Taken before the move, which leaves `material` empty.
    Material* raw = material.get();
    lib.materials[name] = std::move(material);
    return raw;
}

}  // namespace

void MaterialLibrary::SetDirectory(std::string directory) {
    Library& lib = Lib();
    lib.directory = std::move(directory);
    // Names that failed in the old folder may exist in the new one, so they get another try.
    // Materials already loaded stay, which keeps pointers to them valid, and Get goes on returning
    // them for their names.
    lib.failures.clear();
}

const std::string& MaterialLibrary::directory() {
    return Lib().directory;
}

// Field errors thrown anywhere below end in the single catch, which builds the error line. On
// false, `out` may already hold the members read before the bad one.
bool MaterialLibrary::Parse(const nlohmann::json& json, Material& out, std::string& error) {
    try {
        if (!json.is_object()) throw FieldError("expected an object");
        for (auto it = json.begin(); it != json.end(); ++it) {
            // An unlisted member is an error, so a misspelt "color" is reported at "/color" and
            // not silently ignored.
            static const char* const known[] = {"shader", "blend",  "cull",   "renderQueue",
                                                "colors", "floats", "vectors"};
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                throw FieldError("unknown member \"" + it.key() + "\"", "/" + it.key());
        }
        auto shader = json.find("shader");
        if (shader == json.end() || !shader->is_string())
            throw FieldError("expected a shader name, one of " + field_detail::QuotedList(Shader::Names()),
                             "/shader");
        if (!Shader::Find(shader->get<std::string>()))
            throw FieldError("unknown shader, expected one of " + field_detail::QuotedList(Shader::Names()),
                             "/shader");
        out.SetShader(shader->get<std::string>());
        // FieldTraits readers need a FieldReader. This one drops object references and finds no
        // assets.
        struct NoReferences : FieldReader {
            void ReferObject(const std::string&, std::function<bool(GameObject*)>) override {}
            void* FindAsset(std::type_index, const std::string&) override { return nullptr; }
        } reader;
        // Returns whether the key was present. An absent key leaves `value` at its default, and an
        // error gets the key put in front of its path.
        auto readMember = [&](const char* key, auto& value) {
            auto it = json.find(key);
            if (it == json.end()) return false;
            try {
                FieldTraits<std::decay_t<decltype(value)>>::Read(*it, value, reader);
            } catch (FieldError& e) {
                e.path = std::string("/") + key + e.path;
                throw;
            }
            return true;
        };
        readMember("blend", out.blend);
        readMember("cull", out.cull);
        // Must follow the read of "blend", because the default queue depends on it.
        if (!readMember("renderQueue", out.renderQueue))
            out.renderQueue =
                out.blend == BlendMode::Opaque ? Material::OpaqueQueue : Material::TransparentQueue;
        ReadSection(json, "colors", [&](const std::string& key, const nlohmann::json& value) {
            out.SetColor(key, field_detail::ReadColor(value));
        });
        ReadSection(json, "floats", [&](const std::string& key, const nlohmann::json& value) {
            out.SetFloat(key, field_detail::ReadFloat(value));
        });
        ReadSection(json, "vectors", [&](const std::string& key, const nlohmann::json& value) {
            if (!value.is_array() || value.size() < 2 || value.size() > 4)
                throw FieldError("expected 2 to 4 numbers");
            auto f = field_detail::ReadFloats(value, value.size(), "numbers");
            // Components the file leaves out stay 0, so [1, 2] becomes (1, 2, 0, 0).
            Vector4 v(0.0f);
            for (size_t i = 0; i < f.size(); ++i)
                v[static_cast<int>(i)] = f[i];
            out.SetVector(key, v);
        });
    } catch (FieldError& e) {
        // An empty path means the root value itself was wrong, which reads "/: expected an
        // object".
        error = (e.path.empty() ? "/" : e.path) + ": " + e.what();
        return false;
    }
    return true;
}

Material* MaterialLibrary::Get(const std::string& name) {
    Library& lib = Lib();
    auto it = lib.materials.find(name);
    if (it != lib.materials.end()) return it->second.get();
    // A name that failed once is not read from disk again until SetDirectory clears the failures.
    if (lib.failures.count(name)) return nullptr;
    std::string error;
    Material* material = LoadFile(name, error);
    if (!material) {
        // A missing file is the fault of whoever names it; a broken one is the file's own.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(PathOf(name), ignored)) DesignerCheck::Fail(error);
        lib.failures[name] = error;
    }
    return material;
}

std::vector<std::string> MaterialLibrary::LoadAll() {
    std::vector<std::string> errors;
    std::error_code ec;
    // With an error code, a folder that cannot be opened yields an empty loop, and `ec` is
    // reported below.
    for (const auto& entry : std::filesystem::directory_iterator(Lib().directory, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        // A null from Get means the name has an entry in `failures`, whether it failed just now or
        // on an earlier call.
        if (!Get(name)) errors.push_back(Lib().failures[name]);
    }
    if (ec) errors.push_back(Lib().directory + ": /: cannot list the material folder (" + ec.message() + ")");
    return errors;
}

void MaterialLibrary::Install() {
    AssetDatabase::SetLoader<Material>([](const std::string& name) -> Material* {
        if (Material* material = Get(name)) return material;
        std::error_code ignored;
        // No file at all: null lets the lookup fail, so the one who named it is told.
        if (!std::filesystem::is_regular_file(PathOf(name), ignored)) return nullptr;
        // The broken file has its own line already; a stand-in lets the templates that name it load, so
        // that they are not blamed for it too. The start is refused on that line anyway.
        auto& standIn = Lib().standIns[name];
        if (!standIn) {
            standIn = std::make_unique<Material>();
            standIn->name = name;
        }
        return standIn.get();
    });
}
