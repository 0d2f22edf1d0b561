#pragma once
// Field reflection: every component, record and data asset registers its designer fields once, by name,
// with `static void Fields(FieldList<T>&)`. The lists serve Instantiate (copying fields into clones, with
// reference remapping), the scene loader and the inspector. How each kind of value is read and written
// as JSON (FieldTraits) is in platform/data/Fields.h, which a class's Fields definition includes.
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Component;

// A problem in a data file; the loader adds the file, object path and field to the message.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where references inside the data being read point to.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Object named by a path in the file being read (scene roots, or the prefab's root for prefabs).
    virtual GameObject* FindObject(const std::string& path) = 0;
    // Template root of a prefab file (loaded once and shared).
    virtual GameObject* LoadPrefab(const std::string& path) = 0;
    // Reference fix-ups run after every object of the file exists.
    void Defer(std::function<void()> fixup, std::string where) {
        fixups.push_back({std::move(fixup), std::move(where)});
    }
    struct Fixup {
        std::function<void()> run;
        std::string where;
    };
    std::vector<Fixup> fixups;
    std::string where;  // "object path: field" of the value being read, for deferred messages
};

// Maps originals to their clones while an object tree is copied.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Find(const Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* obj)> write;
    std::function<void(const void* src, void* dst, CloneContext& ctx)> copy;
};

template <class T>
struct FieldTraits;  // Read, Write, Copy for one value type

// Enumerations by name: specialise EnumInfo<E> with a static `entries` array of {value, "Name"}.
template <class E>
struct EnumInfo;

template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

    template <class V, class B>
    requires std::is_base_of_v<B, T> FieldList& operator()(std::string name, V B::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* obj, const nlohmann::json& j, ReadContext& ctx) {
            FieldTraits<V>::Read(j, static_cast<T*>(obj)->*member, ctx);
        };
        f.write = [member](const void* obj) {
            return FieldTraits<V>::Write(static_cast<const T*>(obj)->*member);
        };
        f.copy = [member](const void* src, void* dst, CloneContext& ctx) {
            FieldTraits<V>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
        };
        out_.push_back(std::move(f));
        return *this;
    }

    // A field reached through accessors (for values kept private).
    template <class V>
    FieldList& Property(std::string name, std::function<V(const T&)> get,
                        std::function<void(T&, const V&)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [get, set](void* obj, const nlohmann::json& j, ReadContext& ctx) {
            V v = get(*static_cast<T*>(obj));
            FieldTraits<V>::Read(j, v, ctx);
            set(*static_cast<T*>(obj), v);
        };
        f.write = [get](const void* obj) { return FieldTraits<V>::Write(get(*static_cast<const T*>(obj))); };
        f.copy = [get, set](const void* src, void* dst, CloneContext& ctx) {
            V v = get(*static_cast<T*>(dst));
            FieldTraits<V>::Copy(get(*static_cast<const T*>(src)), v, ctx);
            set(*static_cast<T*>(dst), v);
        };
        out_.push_back(std::move(f));
        return *this;
    }

    // Adds the fields a base class registers.
    template <class B>
    requires std::is_base_of_v<B, T> FieldList& Inherit() {
        std::vector<FieldInfo> base;
        FieldList<B> bl(base);
        B::Fields(bl);
        for (FieldInfo& f : base) {
            FieldInfo g;
            g.name = f.name;
            g.read = [r = f.read](void* obj, const nlohmann::json& j, ReadContext& ctx) {
                r(static_cast<B*>(static_cast<T*>(obj)), j, ctx);
            };
            g.write = [w = f.write](const void* obj) {
                return w(static_cast<const B*>(static_cast<const T*>(obj)));
            };
            g.copy = [c = f.copy](const void* s, void* d, CloneContext& ctx) {
                c(static_cast<const B*>(static_cast<const T*>(s)), static_cast<B*>(static_cast<T*>(d)), ctx);
            };
            out_.push_back(std::move(g));
        }
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

namespace detail {
// Yields a pointer so that abstract bases with their own Fields qualify too.
template <class B>
B* FieldsOwner(void (*)(FieldList<B>&));
}  // namespace detail

template <class T>
concept HasFields = requires {
    detail::FieldsOwner(&T::Fields);
};

// The fields of T, including those declared only by a base class's Fields.
template <class T>
requires HasFields<T> std::vector<FieldInfo> CollectFields() {
    using Owner = std::remove_pointer_t<decltype(detail::FieldsOwner(&T::Fields))>;
    std::vector<FieldInfo> out;
    FieldList<T> list(out);
    if constexpr (std::is_same_v<Owner, T>) {
        T::Fields(list);
    } else {
        list.template Inherit<Owner>();
    }
    return out;
}

}  // namespace platform
