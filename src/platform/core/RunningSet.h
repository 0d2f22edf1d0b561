#pragma once
// The components of one kind that are running (OnEnable has run, OnDisable has not), for systems that
// visit them every frame and must not search every object to find them. A component joins in its
// OnEnable and leaves in its OnDisable and its destructor; the order of the list is not meaningful.
#include <cstddef>
#include <vector>

namespace platform {

template <class T>
class RunningSet {
public:
    // Membership handle kept by the component itself.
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
    // Goes up by one at every join and leave.
    static std::size_t Changes() { return changes(); }

private:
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

}  // namespace platform
