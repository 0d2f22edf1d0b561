#pragma once
// Multicast callback lists. A raise calls the listeners of the list as it stood when the raise began;
// adding or removing swaps in a new immutable list with a compare-and-swap.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace platform {

using ListenerToken = std::uint64_t;

namespace detail {
ListenerToken NextListenerToken();

// Identity of a member-function listener: the object and the bytes of the member pointer.
struct ListenerKey {
    const void* object = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    bool operator==(const ListenerKey& o) const {
        return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
    }
};

template <class C, class M>
ListenerKey MakeKey(const C* object, M method) {
    static_assert(sizeof(M) <= sizeof(ListenerKey::method));
    ListenerKey k;
    k.object = object;
    std::memcpy(k.method, &method, sizeof(M));
    return k;
}

template <class C>
std::weak_ptr<const char> LifetimeOf(const C* object) {
    if constexpr (std::is_base_of_v<Object, C>) {
        return static_cast<const Object*>(object)->AliveToken();
    } else {
        return {};
    }
}
}  // namespace detail

template <class... Args>
class Event {
    struct Listener {
        ListenerToken token;
        detail::ListenerKey key;
        bool tracksLifetime;
        std::weak_ptr<const char> lifetime;  // listeners on engine objects stop once those are destroyed
        std::function<void(Args...)> call;
    };
    using List = std::vector<Listener>;

public:
    Event() : list_(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Member-function listener, removed again by the same (object, method) pair.
    template <class C, class R, class... P>
    ListenerToken Add(C* object, R (C::*method)(P...)) {
        Listener l;
        l.token = detail::NextListenerToken();
        l.key = detail::MakeKey(object, method);
        l.lifetime = detail::LifetimeOf(object);
        l.tracksLifetime = std::is_base_of_v<Object, C>;
        l.call = [object, method](Args... a) { (object->*method)(a...); };
        Swap([&](List& list) { list.push_back(std::move(l)); });
        return list_.load()->back().token;
    }

    // Callable listener; keep the token to remove it.
    ListenerToken Add(std::function<void(Args...)> fn) {
        Listener l;
        l.token = detail::NextListenerToken();
        l.tracksLifetime = false;
        l.call = std::move(fn);
        const ListenerToken t = l.token;
        Swap([&](List& list) { list.push_back(std::move(l)); });
        return t;
    }

    // Removes the most recently added matching listener, like a delegate's -=.
    template <class C, class R, class... P>
    void Remove(C* object, R (C::*method)(P...)) {
        const auto key = detail::MakeKey(object, method);
        Swap([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->key == key && it->key.object) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }
    void Remove(ListenerToken token) {
        Swap([&](List& list) {
            std::erase_if(list, [token](const Listener& l) { return l.token == token; });
        });
    }
    void RemoveAllListeners() {
        Swap([](List& list) { list.clear(); });
    }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_.load();
        for (const Listener& l : *snapshot) {
            if (l.tracksLifetime && l.lifetime.expired()) continue;
            try {
                l.call(args...);
            } catch (const std::exception& e) {
                Log::Error("event listener failed: {}", e.what());
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t ListenerCount() const { return list_.load()->size(); }
    bool HasListeners() const { return !list_.load()->empty(); }

private:
    template <class F>
    void Swap(F&& edit) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            edit(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (list_.compare_exchange_weak(current, desired)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};

// The click event of a button.
class ButtonClickedEvent : public Event<> {};

}  // namespace platform
