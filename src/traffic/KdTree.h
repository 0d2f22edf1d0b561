#pragma once
// A k-d tree over scene components for nearest-element queries. It holds the components themselves and
// reads each one's world position when it needs it, so a tree of moving elements stays correct only up
// to its last rebuild (UpdatePositions). Its shape follows insertion order (the first element is always
// the root) and it is never rebalanced; removals rebuild it from the remaining elements in order.
// In 2D mode the height (y) is ignored. Distances are compared squared. Main thread only: the search
// queue is kept between searches, so two searches on one tree must never overlap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

template <class T>
class KdTree {
public:
    // What a search reads sits in the record's first cache line; the insertion-order links after it.
    struct alignas(64) KdNode {
        // The element's transform, taken once when it is added (a component keeps its object); only read
        // while the element is alive.
        platform::Transform* xf = nullptr;
        // Where the element's liveness is kept: only ever prefetched, never read through.
        const void* aliveHint = nullptr;
        KdNode* left = nullptr;
        KdNode* right = nullptr;
        int level = 0;
        int axis = 0;  // the coordinate this node splits on (0 x, 1 y, 2 z), from its level
        platform::Ref<T> component;
        KdNode* next = nullptr;
        KdNode* _oldRef = nullptr;
    };

    // Walks the elements in insertion order. Restarting a walk is not supported: ask for a new one.
    class Enumerator {
    public:
        explicit Enumerator(const KdNode* first) : next_(first) {}
        bool MoveNext() {
            if (!next_) {
                current_ = nullptr;
                return false;
            }
            current_ = next_;
            next_ = next_->next;
            return true;
        }
        T* Current() const { return current_ ? current_->component.get() : nullptr; }
        [[noreturn]] void Reset() { throw std::logic_error("a KdTree enumeration cannot be restarted"); }

    private:
        const KdNode* next_;
        const KdNode* current_ = nullptr;
    };

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;
        explicit iterator(const KdNode* n = nullptr) : n_(n) {}
        T* operator*() const { return n_->component.get(); }
        iterator& operator++() {
            n_ = n_->next;
            return *this;
        }
        bool operator==(const iterator& o) const { return n_ == o.n_; }

    private:
        const KdNode* n_;
    };

    explicit KdTree(bool just2D = false) : _just2D(just2D) {}
    KdTree(const KdTree&) = delete;
    KdTree& operator=(const KdTree&) = delete;
    KdTree(KdTree&&) noexcept = default;
    KdTree& operator=(KdTree&&) noexcept = default;

    int Count() const { return _count; }
    bool IsReadOnly() const { return false; }
    bool Just2D() const { return _just2D; }
    float AverageSearchLength() const { return averageSearchLength_; }
    float AverageSearchDeep() const { return averageSearchDeep_; }
    // The root node (also the first in insertion order), for inspecting the tree's shape.
    const KdNode* Root() const { return _root; }

    void Add(T* item) {
        storage_.push_back(std::make_unique<KdNode>());
        storage_.back()->component = item;
        storage_.back()->xf = item ? item->transform() : nullptr;
        storage_.back()->aliveHint = item ? item->AliveToken().lock().get() : nullptr;
        _add(storage_.back().get());
    }
    template <class List>
    void AddAll(const List& items) {
        for (T* item : items) Add(item);
    }

    // The element at an insertion-order position; throws std::out_of_range outside 0..Count-1.
    T* Item(int key) const {
        if (key < 0 || key >= _count)
            throw std::out_of_range("KdTree index " + std::to_string(key) + " outside 0.." +
                                    std::to_string(_count - 1));
        const KdNode* n = _root;
        for (int i = 0; i < key; ++i) n = n->next;
        return n->component.get();
    }
    T* operator[](int key) const { return Item(key); }

    // The element nearest to the position; nullptr for an empty tree.
    T* FindClosest(const platform::Vec3& position) {
        const KdNode* n = _findClosest(position, nullptr);
        return n ? n->component.get() : nullptr;
    }
    // Every element the nearest search visited, in visit order (unsorted; the nearest is among them).
    std::vector<T*> FindClose(const platform::Vec3& position) {
        std::vector<T*> visited;
        _findClosest(position, &visited);
        return visited;
    }

    template <class Test>
    T* Find(Test&& test) const {
        for (const KdNode* n = _root; n; n = n->next) {
            if (test(n->component.get())) return n->component.get();
        }
        return nullptr;
    }
    // A new tree of the same mode with the elements that pass, in insertion order.
    template <class Test>
    KdTree FindAll(Test&& test) const {
        KdTree out(_just2D);
        for (const KdNode* n = _root; n; n = n->next) {
            if (test(n->component.get())) out.Add(n->component.get());
        }
        return out;
    }
    template <class Test>
    int CountAll(Test&& test) const {
        int c = 0;
        for (const KdNode* n = _root; n; n = n->next) {
            if (test(n->component.get())) ++c;
        }
        return c;
    }

    // Throws std::out_of_range (leaving the tree as it was) for an index outside the insertion order.
    void RemoveAt(int index) {
        std::vector<KdNode*> nodes = _getNodes();
        if (index < 0 || index >= static_cast<int>(nodes.size()))
            throw std::out_of_range("KdTree index " + std::to_string(index) + " outside 0.." +
                                    std::to_string(static_cast<int>(nodes.size()) - 1));
        KdNode* gone = nodes[static_cast<std::size_t>(index)];
        nodes.erase(nodes.begin() + index);
        Rebuild(nodes);
        Release({gone});
    }
    template <class Test>
    void RemoveAll(Test&& test) {
        std::vector<KdNode*> nodes = _getNodes();
        std::vector<KdNode*> kept, gone;
        for (KdNode* n : nodes) (test(n->component.get()) ? gone : kept).push_back(n);
        Rebuild(kept);
        Release(gone);
    }

    // Forgets every element.
    void Clear() {
        ClearLinks();
        storage_.clear();
        _open.clear();
    }

    // Repartitions the tree by the elements' current positions, keeping the insertion order.
    void UpdatePositions() {
        for (KdNode* n = _root; n; n = n->next) n->_oldRef = n->next;
        KdNode* first = _root;
        ClearLinks();
        for (KdNode* n = first; n;) {
            KdNode* following = n->_oldRef;
            _add(n);
            n = following;
        }
    }
    // Rebuilds at most `rate` times per second of scene time.
    void UpdatePositions(float rate) {
        const float now = static_cast<float>(platform::Time::timeSinceLevelLoad());
        if (now - _LastUpdate < 1.0f / rate) return;
        _LastUpdate = now;
        UpdatePositions();
    }

    Enumerator GetEnumerator() const { return Enumerator(_root); }
    iterator begin() const { return iterator(_root); }
    iterator end() const { return iterator(nullptr); }
    std::vector<T*> ToList() const {
        std::vector<T*> out;
        out.reserve(static_cast<std::size_t>(_count));
        for (const KdNode* n = _root; n; n = n->next) out.push_back(n->component.get());
        return out;
    }

    // Split value of a position at a level: its coordinate on that level's axis.
    float _getSplitValue(int level, const platform::Vec3& position) const {
        if (_just2D) return (level % 2 == 0) ? position.x : position.z;
        const int axis = level % 3;
        return axis == 0 ? position.x : (axis == 1 ? position.y : position.z);
    }
    float _distance(const platform::Vec3& a, const platform::Vec3& b) const {
        const float dx = a.x - b.x, dz = a.z - b.z;
        if (_just2D) return dx * dx + dz * dz;
        const float dy = a.y - b.y;
        return dx * dx + dy * dy + dz * dz;
    }

private:
    // An element's world position; objects at the top of their scene are read without a call.
    static platform::Vec3 WorldPosition(const platform::Transform* t) {
        return t->parent() ? t->position() : t->localPosition();
    }
    static bool PositionOf(const KdNode* n, platform::Vec3& out) {
        if (!n->component) return false;
        out = WorldPosition(n->xf);
        return true;
    }
    int AxisOf(int level) const { return _just2D ? (level % 2 == 0 ? 0 : 2) : level % 3; }
    static float Coordinate(const platform::Vec3& v, int axis) {
        const float c[3] = {v.x, v.y, v.z};
        return c[axis];
    }

    void _add(KdNode* node) {
        ++_count;
        node->left = node->right = nullptr;
        node->level = 0;
        node->axis = AxisOf(0);
        platform::Vec3 p(0);
        const bool alive = PositionOf(node, p);
        KdNode* parent = _findParent(p);
        if (_last) _last->next = node;
        _last = node;
        if (!parent) {
            _root = node;
            return;
        }
        node->level = parent->level + 1;
        node->axis = AxisOf(node->level);
        platform::Vec3 pp(0);
        PositionOf(parent, pp);
        // An element already destroyed has no position; it is hung on the right where it does no harm.
        if (alive && _getSplitValue(parent->level, p) < _getSplitValue(parent->level, pp)) {
            parent->left = node;
        } else {
            parent->right = node;
        }
    }

    KdNode* _findParent(const platform::Vec3& position) const {
        KdNode* parent = nullptr;
        KdNode* n = _root;
        while (n) {
            parent = n;
            platform::Vec3 np(0);
            PositionOf(n, np);
            n = _getSplitValue(n->level, position) < _getSplitValue(n->level, np) ? n->left : n->right;
        }
        return parent;
    }

    // Breadth-first: nodes are examined in the order they were queued, each near child before its far
    // child, and a far child only while its side of the split can still hold something nearer.
    const KdNode* _findClosest(const platform::Vec3& position, std::vector<T*>* visited) {
        if (!_root) return nullptr;
        // Each node is queued at most once, by its parent, so Count entries always suffice (two more let
        // a child be written before it is known whether it counts). The queue is read only up to where
        // this search has written, so nothing left by an earlier search needs clearing.
        if (_open.size() < static_cast<std::size_t>(_count) + 2)
            _open.assign(static_cast<std::size_t>(_count) + 2, nullptr);
        KdNode** open = _open.data();
        open[0] = _root;
        std::size_t read = 0, write = 1;
        const KdNode* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        while (read < write) {
            const KdNode* n = open[read];
            // The queue tells which nodes come next: their records and positions are fetched early, so
            // the waits for memory overlap instead of adding up.
            if (read + kPrefetchAhead < write) {
                const KdNode* ahead = open[read + kPrefetchAhead];
                const char* xf = reinterpret_cast<const char*>(ahead->xf);
                __builtin_prefetch(ahead->aliveHint);
                // The whole transform record (its pose and its parent link lie past the component base).
                __builtin_prefetch(xf);
                __builtin_prefetch(xf + 64);
                __builtin_prefetch(xf + 128);
                __builtin_prefetch(ahead->left);
                __builtin_prefetch(ahead->right);
            }
            ++read;
            if (visited) visited->push_back(n->component.get());
            if (!n->component) {
                // A destroyed element cannot split its children: both sides stay in the search.
                open[write] = n->left;
                write += n->left != nullptr;
                open[write] = n->right;
                write += n->right != nullptr;
                continue;
            }
            const platform::Vec3 p = WorldPosition(n->xf);
            const float d = _distance(position, p);
            // Strictly nearer only: of equally near elements the first examined wins.
            const bool better = d < bestDistance;
            best = better ? n : best;
            bestDistance = better ? d : bestDistance;
            const float s = Coordinate(p, n->axis);
            const float q = Coordinate(position, n->axis);
            // Chosen by masks, not branches: which side is near is a coin toss no processor predicts.
            const auto l = reinterpret_cast<std::uintptr_t>(n->left),
                       r = reinterpret_cast<std::uintptr_t>(n->right);
            const std::uintptr_t leftNear = std::uintptr_t(0) - static_cast<std::uintptr_t>(q < s);
            KdNode* nearSide = reinterpret_cast<KdNode*>((l & leftNear) | (r & ~leftNear));
            KdNode* farSide = reinterpret_cast<KdNode*>((r & leftNear) | (l & ~leftNear));
            open[write] = nearSide;
            write += nearSide != nullptr;
            open[write] = farSide;
            write += (farSide != nullptr) & ((s - q) * (s - q) < bestDistance);
        }
        averageSearchLength_ = (99 * averageSearchLength_ + static_cast<float>(read)) / 100;
        averageSearchDeep_ = (99 * averageSearchDeep_ + static_cast<float>(best ? best->level : 0)) / 100;
        return best;
    }

    std::vector<KdNode*> _getNodes() const {
        std::vector<KdNode*> out;
        out.reserve(static_cast<std::size_t>(_count));
        for (KdNode* n = _root; n; n = n->next) out.push_back(n);
        return out;
    }

    void ClearLinks() {
        _root = _last = nullptr;
        _count = 0;
    }
    void Rebuild(const std::vector<KdNode*>& nodes) {
        ClearLinks();
        for (KdNode* n : nodes) n->next = n->_oldRef = nullptr;
        for (KdNode* n : nodes) _add(n);
    }
    void Release(const std::vector<KdNode*>& gone) {
        if (gone.empty()) return;
        std::vector<KdNode*> sorted = gone;
        std::sort(sorted.begin(), sorted.end());
        std::erase_if(storage_, [&](const std::unique_ptr<KdNode>& p) {
            return std::binary_search(sorted.begin(), sorted.end(), p.get());
        });
    }

    static constexpr std::size_t kPrefetchAhead = 10;

    KdNode* _root = nullptr;
    KdNode* _last = nullptr;
    int _count = 0;
    bool _just2D = false;
    float _LastUpdate = -1;
    std::vector<KdNode*> _open;
    float averageSearchLength_ = 0;
    float averageSearchDeep_ = 0;
    std::vector<std::unique_ptr<KdNode>> storage_;
};

}  // namespace game
