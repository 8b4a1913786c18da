#pragma once
// How each kind of designer field is read from template JSON and copied when an
// object is cloned. References to objects are paths inside the same template
// and are resolved once the whole tree exists; references to assets (materials,
// meshes, templates, clips) are names looked up through the loader. Plain values
// can also be written back (saved records), in the order their struct lists them.

#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

/// Maps the objects and components of a cloned tree to their copies.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    /// The copy of `original` when it is part of the cloned tree, else `original` itself.
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map_.find(original);
        return it == map_.end() ? original : dynamic_cast<T*>(it->second);
    }
    Transform* Remap(Transform* original) const {
        if (!original) return nullptr;
        GameObject* object = Remap(original->gameObject());
        return object ? object->transform() : nullptr;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

/// A field value that does not fit its field; `path` grows as the error unwinds.
struct FieldError : std::runtime_error {
    explicit FieldError(const std::string& what, std::string where = "")
        : std::runtime_error(what), path(where) {}
    std::string path;
};

/// What a template loader offers to the field readers.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Resolves `path` (inside the template being loaded) after the whole tree exists and
    /// hands the object to `assign`, which returns false when the object does not fit.
    virtual void ReferObject(const std::string& path, std::function<bool(GameObject*)> assign) = 0;
    /// The named asset of the given type, or null when there is none.
    virtual void* FindAsset(std::type_index type, const std::string& name) = 0;
    /// True when members a designer struct does not list are skipped instead of refused
    /// (a saved record written by a newer build).
    virtual bool SkipsUnknownFields() const { return false; }
};

template <class T, class Enable = void>
struct FieldTraits;

/// Designer structs (a skin, a level record) list their fields by specialising this.
template <class S>
struct StructFields;

/// Enums that designers may write by name list the names by specialising this (see ENUM_NAMES).
template <class E>
struct EnumNames;

/// Values whose traits can write them back to JSON (everything but references).
template <class T>
concept WritableField = requires(const T& v, nlohmann::ordered_json& j) {
    FieldTraits<T>::Write(v, j);
};

template <class Owner>
struct BasicField {
    std::string name;
    std::function<void(Owner&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(Owner&, const Owner&, const CloneMap&)> copy;
    /// Null for fields that cannot be written (references to objects and assets).
    std::function<void(const Owner&, nlohmann::ordered_json&)> write;
    /// The JSON must give this member (see Required).
    bool required = false;
};

/// The designer field `name` stored in `member`.
template <class C, class M>
auto Field(std::string name, M C::*member) {
    using Owner = std::conditional_t<std::is_base_of_v<Component, C>, Component, C>;
    using Info = std::conditional_t<std::is_same_v<Owner, Component>, FieldInfo, BasicField<C>>;
    Info info;
    info.name = std::move(name);
    info.read = [member](Owner& o, const nlohmann::json& j, FieldReader& r) {
        FieldTraits<M>::Read(j, static_cast<C&>(o).*member, r);
    };
    info.copy = [member](Owner& d, const Owner& s, const CloneMap& m) {
        FieldTraits<M>::Copy(static_cast<C&>(d).*member, static_cast<const C&>(s).*member, m);
    };
    if constexpr (!std::is_same_v<Owner, Component> && WritableField<M>) {
        info.write = [member](const C& o, nlohmann::ordered_json& j) { FieldTraits<M>::Write(o.*member, j); };
    }
    return info;
}

/// A struct member the JSON must give, where no default makes sense (a level entry's kind and place):
/// DESIGNER_STRUCT(Placement, Required(Field("kind", &Placement::kind)), ...).
template <class Owner>
BasicField<Owner> Required(BasicField<Owner> field) {
    field.required = true;
    return field;
}

namespace field_detail {

template <class T>
void Expect(bool ok, const char* what) {
    if (!ok) throw FieldError(std::string("expected ") + what);
}

template <class T>
struct PlainCopy {
    static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

float ReadFloat(const nlohmann::json& j);
Color ReadColor(const nlohmann::json& j);
std::vector<float> ReadFloats(const nlohmann::json& j, size_t count, const char* what);
/// The shortest decimal that reads back as `f`, so written records show 0.1 rather than 0.100000001.
double FloatForJson(float f);
nlohmann::ordered_json FloatsForJson(std::initializer_list<float> values);
/// The names as a designer reads them in an error: "Full", "Half".
std::string QuotedList(const std::vector<std::string_view>& names);

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::Get();
};

template <class E>
E EnumFromJson(const nlohmann::json& j) {
    std::vector<std::string_view> known;
    for (const auto& [value, name] : EnumNames<E>::Get()) {
        if (j.is_string() && j.get_ref<const std::string&>() == name) return value;
        known.push_back(name);
    }
    throw FieldError("expected one of " + QuotedList(known));
}

template <class T>
constexpr bool IsObjectLike =
    std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>;

template <class T>
T* ObjectAs(GameObject* object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return object->transform();
    } else {
        return object->GetComponent<T>();
    }
}

}  // namespace field_detail

template <>
struct FieldTraits<bool> : field_detail::PlainCopy<bool> {
    static void Read(const nlohmann::json& j, bool& v, FieldReader&) {
        field_detail::Expect<bool>(j.is_boolean(), "true or false");
        v = j.get<bool>();
    }
    static void Write(const bool& v, nlohmann::ordered_json& j) { j = v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : field_detail::PlainCopy<T> {
    static void Read(const nlohmann::json& j, T& v, FieldReader&) {
        field_detail::Expect<T>(j.is_number_integer(), "a whole number");
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                throw FieldError("number out of range");
            v = static_cast<T>(u);
        } else {
            auto s = j.get<int64_t>();
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                throw FieldError("number out of range");
            v = static_cast<T>(s);
        }
    }
    static void Write(const T& v, nlohmann::ordered_json& j) { j = v; }
};

/// Enums read from a whole number, or from one of their names once ENUM_NAMES lists them.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : field_detail::PlainCopy<T> {
    static void Read(const nlohmann::json& j, T& v, FieldReader& r) {
        if constexpr (field_detail::NamedEnum<T>) {
            if (!j.is_number_integer()) {
                v = field_detail::EnumFromJson<T>(j);
                return;
            }
        }
        std::underlying_type_t<T> raw{};
        FieldTraits<std::underlying_type_t<T>>::Read(j, raw, r);
        v = static_cast<T>(raw);
    }
    static void Write(const T& v, nlohmann::ordered_json& j) {
        if constexpr (field_detail::NamedEnum<T>) {
            for (const auto& [value, name] : EnumNames<T>::Get()) {
                if (value == v) {
                    j = name;
                    return;
                }
            }
        }
        j = static_cast<std::underlying_type_t<T>>(v);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : field_detail::PlainCopy<T> {
    static void Read(const nlohmann::json& j, T& v, FieldReader&) {
        v = static_cast<T>(field_detail::ReadFloat(j));
    }
    static void Write(const T& v, nlohmann::ordered_json& j) {
        if constexpr (std::is_same_v<T, float>) {
            j = field_detail::FloatForJson(v);
        } else {
            j = v;
        }
    }
};

template <>
struct FieldTraits<std::string> : field_detail::PlainCopy<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, FieldReader&) {
        field_detail::Expect<std::string>(j.is_string(), "a text");
        v = j.get<std::string>();
    }
    static void Write(const std::string& v, nlohmann::ordered_json& j) { j = v; }
};

template <>
struct FieldTraits<Vector2> : field_detail::PlainCopy<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, FieldReader&) {
        auto f = field_detail::ReadFloats(j, 2, "[x, y]");
        v = {f[0], f[1]};
    }
    static void Write(const Vector2& v, nlohmann::ordered_json& j) {
        j = field_detail::FloatsForJson({v.x, v.y});
    }
};

template <>
struct FieldTraits<Vector3> : field_detail::PlainCopy<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, FieldReader&) {
        auto f = field_detail::ReadFloats(j, 3, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static void Write(const Vector3& v, nlohmann::ordered_json& j) {
        j = field_detail::FloatsForJson({v.x, v.y, v.z});
    }
};

/// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Vector4> : field_detail::PlainCopy<Vector4> {
    static void Read(const nlohmann::json& j, Vector4& v, FieldReader&) { v = field_detail::ReadColor(j); }
    static void Write(const Vector4& v, nlohmann::ordered_json& j) {
        j = field_detail::FloatsForJson({v.x, v.y, v.z, v.w});
    }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> : field_detail::PlainCopy<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& v, FieldReader&) {
        auto f = field_detail::ReadFloats(j, 3, "Euler angles [x, y, z]");
        v = Rotation::Euler(f[0], f[1], f[2]);
    }
    static void Write(const Quaternion& v, nlohmann::ordered_json& j) {
        const Vector3 e = Rotation::ToEuler(v);
        j = field_detail::FloatsForJson({e.x, e.y, e.z});
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, FieldReader& r) {
        field_detail::Expect<T>(j.is_array(), "a list");
        v.assign(j.size(), T{});
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<T>::Read(j[i], v[i], r);
            } catch (FieldError& e) {
                e.path = "/" + std::to_string(i) + e.path;
                throw;
            }
        }
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& m) {
        dst.assign(src.size(), T{});
        for (size_t i = 0; i < src.size(); ++i)
            FieldTraits<T>::Copy(dst[i], src[i], m);
    }
    static void Write(const std::vector<T>& v, nlohmann::ordered_json& j) requires WritableField<T> {
        j = nlohmann::ordered_json::array();
        for (const T& item : v)
            FieldTraits<T>::Write(item, j.emplace_back());
    }
};

/// Pointers are asset names (materials, meshes, templates, clips); null leaves the field empty.
template <class T>
struct FieldTraits<T*> {
    static_assert(!field_detail::IsObjectLike<T>,
                  "a field that refers to a scene object, component or transform is a Ref<T>: "
                  "the object may be destroyed while the field lives");
    static void Read(const nlohmann::json& j, T*& v, FieldReader& r) {
        v = nullptr;
        if (j.is_null()) return;
        field_detail::Expect<T>(j.is_string(), "a name or null");
        const auto name = j.get<std::string>();
        v = static_cast<T*>(r.FindAsset(std::type_index(typeid(T)), name));
        if (!v) throw FieldError("unknown asset \"" + name + "\"");
    }
    static void Copy(T*& dst, T* const& src, const CloneMap&) { dst = src; }
};

/// References to objects, components or transforms are paths inside the template ("" is its
/// root); a clone's references into its own tree point into the clone.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, FieldReader& r) {
        v.Reset();
        if (j.is_null()) return;
        field_detail::Expect<T>(j.is_string(), "an object path or null");
        r.ReferObject(j.get<std::string>(), [&v](GameObject* object) {
            v.Reset(field_detail::ObjectAs<T>(object));
            return static_cast<bool>(v);
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& m) { dst.Reset(m.Remap(src.Get())); }
};

/// A designer struct: a JSON object whose members are the struct's listed fields.
template <class S>
struct FieldTraits<S, std::void_t<decltype(StructFields<S>::Get())>> {
    static void Read(const nlohmann::json& j, S& v, FieldReader& r) {
        field_detail::Expect<S>(j.is_object(), "an object");
        const auto& fields = StructFields<S>::Get();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const BasicField<S>* field = nullptr;
            for (const auto& f : fields) {
                if (f.name == it.key()) field = &f;
            }
            if (!field && r.SkipsUnknownFields()) continue;
            if (!field) throw FieldError("unknown field \"" + it.key() + "\"", "/" + it.key());
            try {
                field->read(v, it.value(), r);
            } catch (FieldError& e) {
                e.path = "/" + it.key() + e.path;
                throw;
            }
        }
        for (const auto& f : fields) {
            if (f.required && !j.contains(f.name)) throw FieldError("missing \"" + f.name + "\"");
        }
    }
    static void Copy(S& dst, const S& src, const CloneMap& m) {
        for (const auto& f : StructFields<S>::Get())
            f.copy(dst, src, m);
    }
    /// Members in the listed order; a struct holding references cannot be written.
    static void Write(const S& v, nlohmann::ordered_json& j) {
        j = nlohmann::ordered_json::object();
        for (const auto& f : StructFields<S>::Get()) {
            if (!f.write)
                throw std::logic_error("field \"" + f.name + "\" holds a reference and cannot be written");
            f.write(v, j[f.name]);
        }
    }
};

/// Declares the fields of a designer struct:
/// DESIGNER_STRUCT(ColorSet, Field("Top", &ColorSet::Top), Field("Bottom", &ColorSet::Bottom));
#define DESIGNER_STRUCT(S, ...)                                          \
    template <>                                                          \
    struct StructFields<S> {                                             \
        static const std::vector<BasicField<S>>& Get() {                 \
            static const std::vector<BasicField<S>> fields{__VA_ARGS__}; \
            return fields;                                               \
        }                                                                \
    }

/// Lets designers write an enum by name ("roadType": "Half"); whole numbers still read. Place it
/// right after the enum, at global scope:
/// ENUM_NAMES(RoadType, {RoadType::Full, "Full"}, {RoadType::Half, "Half"});
#define ENUM_NAMES(E, ...)                                                               \
    template <>                                                                          \
    struct EnumNames<E> {                                                                \
        static const std::vector<std::pair<E, std::string_view>>& Get() {                \
            static const std::vector<std::pair<E, std::string_view>> names{__VA_ARGS__}; \
            return names;                                                                \
        }                                                                                \
    }
