/*
 * Turns field values into JSON and back by picking a FieldTraits specialization from the field's
 * static type; lists and records recurse into the traits of what they hold. Read checks the JSON's
 * shape and throws DataError on a mismatch, Write produces JSON, and Copy carries a value into a
 * clone. A reference by path may name an object that isn't built yet, so its Read queues a fix-up
 * in the ReadContext, and the caller must run the queue once the objects exist. Assets load at
 * once through a cache keyed by type and path, so fields naming the same file share one object.
 */
#pragma once
// Reading and writing designer field values as JSON: the value traits (numbers, strings, vectors, colours,
// enumerations, lists, records, references, assets) behind the field lists of platform/core/FieldList.h,
// and the asset cache. Included wherever a class defines its Fields.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/FieldList.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/JsonRead.h"

namespace platform {

// Reads a record's fields from a JSON object; unknown keys are errors.
void ReadFields(const std::vector<FieldInfo>& fields, void* obj, const nlohmann::json& j, ReadContext& ctx,
                std::string_view typeName, std::span<const std::string_view> ignoredKeys = {});

// A JSON number as a float or double, refusing one the type cannot hold (converting it would be undefined).
template <class F>
F CheckedNumber(const nlohmann::json& j) {
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. For
    // float, 1e39 exceeds the maximum of about 3.4e38 and throws, while 1e-50 passes and rounds to
    // 0.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<F>::max())))
        throw DataError("number out of range: " + JsonExcerpt(j));
    return static_cast<F>(d);
}

// ----- value traits -----

template <class T>
requires std::is_arithmetic_v<T>
struct FieldTraits<T> {
    static void Read(const nlohmann::json& j, T& v, ReadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) throw DataError("expected true or false, got " + JsonExcerpt(j));
            v = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            // The library keeps 3.0 as a floating value, so an integer field refuses it although
            // it is whole. The range test below follows how the number is stored: 3000000000 is
            // held unsigned and compared with the maximum of T, while -1 is held signed and fails
            // in_range when T is unsigned.
            if (!j.is_number_integer()) throw DataError("expected an integer, got " + JsonExcerpt(j));
            // Checked before narrowing: a stored 4294967297 must not read as 1.
            const bool fits =
                j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                    : std::in_range<T>(j.get<std::int64_t>());
            if (!fits) throw DataError("integer out of range: " + JsonExcerpt(j));
            v = j.get<T>();
        } else {
            if (!j.is_number()) throw DataError("expected a number, got " + JsonExcerpt(j));
            // Whole numbers count as numbers here, so 2 reads as 2.0.
            v = CheckedNumber<T>(j);
        }
    }
    static nlohmann::json Write(const T& v) { return v; }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) throw DataError("expected a string, got " + JsonExcerpt(j));
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

// The caller provides room for N floats at out. The length must match exactly, so a missing
// component is an error and not a silent zero; elements before a bad one have been written by the
// time it throws.
template <int N>
void ReadFloats(const nlohmann::json& j, float* out) {
    if (!j.is_array() || j.size() != N)
        throw DataError("expected an array of " + std::to_string(N) + " numbers, got " + JsonExcerpt(j));
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw DataError("expected numbers, got " + JsonExcerpt(j));
        out[i] = CheckedNumber<float>(j[i]);
    }
}

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    // Hands over the address of the first component, relying on glm keeping the components of a
    // vector next to each other.
    static void Read(const nlohmann::json& j, V& v, ReadContext&) { ReadFloats<N>(j, &v[0]); }
    static nlohmann::json Write(const V& v) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Copy(const V& s, V& d, CloneContext&) { d = s; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, ReadContext&) {
        Vec3 e;
        ReadFloats<3>(j, &e[0]);
        v = QuatFromEuler(e);
    }
    // A quaternion doesn't remember the angles it was made from, so a file's 370 degrees can't be
    // expected to come back as 370.
    static nlohmann::json Write(const Quat& v) {
        const Vec3 e = EulerFromQuat(v);
        return nlohmann::json::array({e.x, e.y, e.z});
    }
    static void Copy(const Quat& s, Quat& d, CloneContext&) { d = s; }
};

// Colours as [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, Color& v, ReadContext&);
    static nlohmann::json Write(const Color& v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    // Accepts a listed number or a listed name. Numbers are compared with the entries and never
    // cast straight to E, so v can't receive a value that has no entry; if two entries share a
    // value or a name, the first one wins.
    static void Read(const nlohmann::json& j, E& v, ReadContext&) {
        if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (const auto& [value, name] : EnumInfo<E>::entries) {
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
            }
            throw DataError("no " + std::string(EnumInfo<E>::name) + " value " + JsonExcerpt(j));
        }
        if (!j.is_string())
            throw DataError("expected a " + std::string(EnumInfo<E>::name) + " name, got " + JsonExcerpt(j));
        const std::string s = j.get<std::string>();
        for (const auto& [value, name] : EnumInfo<E>::entries) {
            if (s == name) {
                v = value;
                return;
            }
        }
        throw DataError("unknown " + std::string(EnumInfo<E>::name) + " '" + s + "'");
    }
    static nlohmann::json Write(const E& v) {
        for (const auto& [value, name] : EnumInfo<E>::entries) {
            if (value == v) return std::string(name);
        }
        // A value without an entry has no name to write, so its number goes out instead.
        return static_cast<long long>(v);
    }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
};

// Gives the first listed name for the value, or an empty view when the value has no entry, so
// callers must be ready for an empty result.
template <class E>
std::string_view EnumName(E v) {
    for (const auto& [value, name] : EnumInfo<E>::entries) {
        if (value == v) return name;
    }
    return {};
}

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(const nlohmann::json& j, std::vector<V>& v, ReadContext& ctx) {
        if (!j.is_array()) throw DataError("expected an array, got " + JsonExcerpt(j));
        // Sized first, then filled, so deferred reference fix-ups keep valid element addresses.
        v.clear();
        // The list in the file replaces the old contents, and each element starts from its default
        // value before it is read. A record element that leaves out a key therefore keeps that
        // field's default.
        v.resize(j.size());
        // The where text is stored with deferred fix-ups to tell their place later, so each
        // element extends it: with base "Car: Path.points", element 2 reads as "Car:
        // Path.points[2]". It is built from base each time, or the indexes would pile up.
        const std::string base = ctx.where;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.where = base + "[" + std::to_string(i) + "]";
            try {
                FieldTraits<V>::Read(j[i], v[i], ctx);
            } catch (const DataError& e) {
                // Each level adds its own prefix as the error travels outwards, so a bad third
                // element of the field "points" ends up as "points: [2]: expected a number, got
                // ...".
                throw DataError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        ctx.where = base;
    }
    static nlohmann::json Write(const std::vector<V>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<V>::Write(e));
        return a;
    }
    // Copies element by element rather than by assigning the vector, so that references inside are
    // remapped to the clone. The two vectors must be different objects, since d is cleared before
    // s is read.
    static void Copy(const std::vector<V>& s, std::vector<V>& d, CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<V>::Copy(s[i], d[i], ctx);
    }
};

// Nested records: plain structs with their own Fields.
template <class R>
requires(HasFields<R> && !std::is_base_of_v<Object, R>) struct FieldTraits<R> {
    // The field list is collected on first use and then shared by every read, write and copy of
    // this record type.
    static const std::vector<FieldInfo>& Info() {
        static const std::vector<FieldInfo> fields = CollectFields<R>();
        return fields;
    }
    // Fields whose keys are absent from the JSON keep the values they already have in v.
    static void Read(const nlohmann::json& j, R& v, ReadContext& ctx) {
        ReadFields(Info(), &v, j, ctx, "record");
    }
    static nlohmann::json Write(const R& v) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& f : Info()) o[f.name] = f.write(&v);
        return o;
    }
    // Goes through each field's own copy, because a plain assignment would leave nested references
    // pointing at the source's objects.
    static void Copy(const R& s, R& d, CloneContext& ctx) {
        for (const auto& f : Info()) f.copy(&s, &d, ctx);
    }
};

// References to scene objects or components: {"ref": "Path/To/Object"}, or a prefab's root:
// {"prefab": "prefabs/Car.json"}, or null.
GameObject* ResolveRefTarget(const nlohmann::json& j, ReadContext& ctx);
std::string RefPath(const Object* target);

// Deferred to instantiation, where GameObject is complete.
template <class T, class G>
T* ComponentOn(G* go) {
    return go->template GetComponent<T>();
}

template <class T>
struct FieldTraits<Ref<T>> {
    // Clears the reference first, so null gives an empty one and an old target doesn't survive a
    // failed read. The size test refuses an object that holds both "ref" and "prefab".
    static void Read(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        if (!j.is_object() || (!j.contains("ref") && !j.contains("prefab")) || j.size() != 1) {
            throw DataError(R"(expected {"ref": "path"}, {"prefab": "file"} or null, got )" + JsonExcerpt(j));
        }
        // A prefab can be resolved at once, because it doesn't depend on the objects now being
        // built.
        if (j.contains("prefab")) {
            Bind(v, ResolveRefTarget(j, ctx), j);
            return;
        }
        // The fix-up keeps the address of v, so the object or list holding it must not move before
        // the fix-ups run. The JSON is copied so that the fix-up doesn't depend on the parsed
        // document, and ctx.where is passed now because it will have changed by then.
        Ref<T>* slot = &v;
        nlohmann::json copy = j;
        ctx.Defer([slot, copy, &ctx] { Bind(*slot, ResolveRefTarget(copy, ctx), copy); }, ctx.where);
    }
    // Needs a non-null go. The field's type decides what is bound: a GameObject field takes the
    // object itself, another type takes that component on it, and a missing component is an error
    // rather than an empty reference.
    static void Bind(Ref<T>& v, GameObject* go, const nlohmann::json& j) {
        if constexpr (std::is_same_v<T, GameObject>) {
            v.Reset(go);
        } else {
            T* t = ComponentOn<T>(go);
            if (!t) throw DataError(JsonExcerpt(j) + " has no matching component");
            v.Reset(t);
        }
    }
    static nlohmann::json Write(const Ref<T>& v) {
        if (!v) return nullptr;
        return nlohmann::json{{"ref", RefPath(v.get())}};
    }
    // A target that was cloned along with the owner is replaced by its clone; a target outside the
    // cloned tree stays shared. A car's reference to its own wheel thus leads to the new car's
    // wheel, while one to the road still leads to the same road. The cast relies on a clone having
    // the type of its source.
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) {
        if (Object* mapped = ctx.Find(s.get())) {
            d.Reset(static_cast<T*>(mapped));
        } else {
            d = s;
        }
    }
};

// Shared assets loaded from files under assets/: {"asset": "audio/touch.wav"}. A type T serves as an
// asset when it has `static std::shared_ptr<T> LoadAsset(const std::string& fullPath)` (throws DataError).
std::string AssetFullPath(const std::string& relative);
// The cache forgets the type, so the caller must cast back to exactly what was stored under the
// key. Null means there is no entry or no engine.
std::shared_ptr<void> CachedAsset(const std::string& key);
void CacheAsset(const std::string& key, std::shared_ptr<void> asset);
std::string AssetPathOf(const void* asset);

template <class T>
concept LoadableAsset = requires(const std::string& p) {
    { T::LoadAsset(p) } -> std::convertible_to<std::shared_ptr<T>>;
};

// The type name in the key makes the cast from void correct: one file loaded as two types gives
// two entries. A failed load throws before anything is cached, so the next call tries again.
template <LoadableAsset T>
std::shared_ptr<T> LoadAsset(const std::string& relative) {
    const std::string key = std::string(typeid(T).name()) + ":" + relative;
    if (auto cached = CachedAsset(key)) return std::static_pointer_cast<T>(cached);
    std::shared_ptr<T> asset = T::LoadAsset(AssetFullPath(relative));
    if (!asset) throw DataError("asset '" + relative + "' could not be loaded");
    CacheAsset(key, asset);
    // Records the path under the object's address, which is how AssetPathOf finds it when a field
    // is written. The entry above keeps the asset alive, so the address can't pass to another
    // object while both entries are in the cache.
    CacheAsset("@path:" + std::to_string(reinterpret_cast<std::uintptr_t>(asset.get())),
               std::make_shared<std::string>(relative));
    return asset;
}

template <LoadableAsset T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& v, ReadContext&) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // The contains test must come before the lookup, because operator[] on a const JSON object
        // requires the key to exist.
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
            throw DataError(R"(expected {"asset": "path"} or null, got )" + JsonExcerpt(j));
        }
        v = LoadAsset<T>(j["asset"].get<std::string>());
    }
    // An asset that didn't come through LoadAsset has no recorded path, and its "asset" text is
    // then empty.
    static nlohmann::json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return nlohmann::json{{"asset", AssetPathOf(v.get())}};
    }
    // The clone shares the loaded asset with its source; the asset itself is not duplicated.
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CloneContext&) { d = s; }
};

}  // namespace platform
