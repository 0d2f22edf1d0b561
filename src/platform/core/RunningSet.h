#pragma once
// The components of one kind that are running (OnEnable has run, OnDisable has not), for systems that
// visit them every frame and must not search every object to find them. A component joins in its
// OnEnable and leaves in its OnDisable and its destructor (RunningComponent does both); the order of
// the list is not meaningful.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

template <class T>
class RunningSet {
public:
    // Membership handle kept by the component itself; a copy is never a member.
    struct Slot {
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
        std::size_t index = static_cast<std::size_t>(-1);
        bool member() const { return index != static_cast<std::size_t>(-1); }
    };

    static void Add(T* c, Slot& slot) {
        if (slot.member()) return;
        slot.index = list().size();
        list().push_back(c);
        slots().push_back(&slot);
        ++changes();
    }
    static void Remove(Slot& slot) {
        if (!slot.member()) return;
        auto& l = list();
        auto& s = slots();
        const std::size_t i = slot.index;
        l[i] = l.back();
        s[i] = s.back();
        s[i]->index = i;
        l.pop_back();
        s.pop_back();
        slot.index = static_cast<std::size_t>(-1);
        ++changes();
    }
    static const std::vector<T*>& All() { return list(); }
    // Of the members pred accepts, the one whose object is oldest: the one a search over every object in
    // creation order would meet first. Nullptr when none.
    template <class Pred>
    static T* Oldest(Pred pred) {
        T* found = nullptr;
        for (T* c : list()) {
            if (pred(*c) && (!found || Older(*c, *found))) found = c;
        }
        return found;
    }
    // The member with the least key(member); of equal keys, the oldest. Nullptr when none.
    template <class Key>
    static T* Least(Key key) {
        T* found = nullptr;
        for (T* c : list()) {
            if (!found || key(*c) < key(*found) || (!(key(*found) < key(*c)) && Older(*c, *found))) found = c;
        }
        return found;
    }
    static T* Oldest() {
        return Oldest([](const T&) { return true; });
    }
    // Goes up by one at every join and leave.
    static std::size_t Changes() { return changes(); }

private:
    static bool Older(const T& a, const T& b) {
        return a.gameObject()->creationRank() < b.gameObject()->creationRank();
    }
    static std::vector<T*>& list() {
        static std::vector<T*> l;
        return l;
    }
    static std::vector<Slot*>& slots() {
        static std::vector<Slot*> s;
        return s;
    }
    static std::size_t& changes() {
        static std::size_t n = 0;
        return n;
    }
};

// A component kept in RunningSet<T> while it runs. A subclass overriding OnEnable or OnDisable calls
// these too.
template <class T>
class RunningComponent : public Component {
public:
    ~RunningComponent() override { RunningSet<T>::Remove(listed_); }
    void OnEnable() override { RunningSet<T>::Add(static_cast<T*>(this), listed_); }
    void OnDisable() override { RunningSet<T>::Remove(listed_); }

private:
    typename RunningSet<T>::Slot listed_;
};

}  // namespace platform
