#pragma once
// A k-d tree over scene components for nearest-element queries. It holds the components themselves and
// answers from each one's current world position, so a tree of moving elements stays correct only up to
// its last rebuild (UpdatePositions). Its shape follows insertion order (the first element is always the
// root) and it is never rebalanced; removals rebuild it from the remaining elements in order.
// In 2D mode the height (y) is ignored. Distances are compared squared. Main thread only: the search
// queue is kept between searches, so two searches on one tree must never overlap.
//
// Searches run over a flat copy of the tree (one 32-byte record per element in insertion order, which
// keeps the top of the tree together at the front) holding the positions as they were last read. Those
// copies are used only while they are provably current: no transform anywhere has changed and no object
// has been destroyed since they were read (the engine's global change and destruction counts). Otherwise
// a search reads every position from its scene object, as the copies are refreshed only by a rebuild.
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
    // One element's record: its place in the tree and in the insertion order.
    struct KdNode {
        platform::Ref<T> component;
        int level = 0;
        KdNode* left = nullptr;
        KdNode* right = nullptr;
        KdNode* next = nullptr;
        KdNode* _oldRef = nullptr;
        // The element's transform, taken once when it is added (a component keeps its object); only read
        // while the element is alive.
        platform::Transform* xf = nullptr;
        const void* aliveHint = nullptr;
        int slot = 0;  // its record in the search layout: its insertion-order position
    };

    // What a search reads of one element.
    struct alignas(32) SearchNode {
        platform::Vec3 position{0};        // as last read from the element
        std::int32_t child[2] = {-1, -1};  // left (strictly smaller on the axis), right; -1 for none
        std::uint8_t axis = 0;             // the coordinate this node splits on (0 x, 1 y, 2 z)
        bool dead = false;                 // destroyed when last read: both children stay in a search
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
    // The search layout, by insertion-order position (the root is 0), for tools that walk the tree.
    const std::vector<SearchNode>& SearchNodes() const { return search_; }
    // Whether the positions in the search layout are the elements' current ones.
    bool PositionsCurrent() const {
        return platform::Transform::changeCounter() == changeStamp_ &&
               platform::Object::destroyedCount() == destroyStamp_;
    }

    void Add(T* item) {
        storage_.push_back(std::make_unique<KdNode>());
        KdNode* n = storage_.back().get();
        n->component = item;
        n->xf = item ? item->transform() : nullptr;
        n->aliveHint = item ? item->AliveToken().lock().get() : nullptr;
        // The copies stay current if they were (or there were none): the new element is read now.
        const bool current = _count == 0 || PositionsCurrent();
        _add(n, current);
        if (current) StampPositions();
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
        search_.clear();
        bySlot_.clear();
        live_.clear();
        _open.clear();
    }

    // Repartitions the tree by the elements' current positions, keeping the insertion order.
    void UpdatePositions() {
        for (KdNode* n = _root; n; n = n->next) n->_oldRef = n->next;
        KdNode* first = _root;
        ClearLinks();
        for (KdNode* n = first; n;) {
            KdNode* following = n->_oldRef;
            // The nodes already back in the tree were read in this rebuild.
            _add(n, true);
            n = following;
        }
        StampPositions();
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
    float _getSplitValue(int level, const platform::Vec3& position) const { return position[AxisOf(level)]; }
    float _distance(const platform::Vec3& a, const platform::Vec3& b) const {
        return _just2D ? Distance<true>(a, b) : Distance<false>(a, b);
    }

private:
    template <bool Flat>
    static float Distance(const platform::Vec3& a, const platform::Vec3& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        if constexpr (Flat) {
            return dx * dx + dz * dz;
        } else {
            const float dy = a.y - b.y;
            return dx * dx + dy * dy + dz * dz;
        }
    }
    // An element's world position read from its scene object; false once it is destroyed. Objects at
    // the top of their scene are read without a call.
    static bool LivePosition(const KdNode* n, platform::Vec3& out) {
        if (!n->component) return false;
        const platform::Transform* t = n->xf;
        out = t->parent() ? t->position() : t->localPosition();
        return true;
    }
    int AxisOf(int level) const { return _just2D ? (level % 2 == 0 ? 0 : 2) : level % 3; }

    void StampPositions() {
        changeStamp_ = platform::Transform::changeCounter();
        destroyStamp_ = platform::Object::destroyedCount();
    }

    // Inserts a node whose record (component, transform) is set and reads its current position.
    // `copiesCurrent`: the positions copied for the nodes already in the tree are their current ones.
    void _add(KdNode* node, bool copiesCurrent) {
        const int slot = _count++;
        node->slot = slot;
        node->left = node->right = nullptr;
        node->level = 0;
        if (search_.size() <= static_cast<std::size_t>(slot)) {
            search_.resize(static_cast<std::size_t>(slot) + 1);
            bySlot_.resize(static_cast<std::size_t>(slot) + 1);
            live_.resize(static_cast<std::size_t>(slot) + 1);
        }
        bySlot_[static_cast<std::size_t>(slot)] = node;
        live_[static_cast<std::size_t>(slot)] = {node->component, node->xf, node->aliveHint};
        SearchNode& s = search_[static_cast<std::size_t>(slot)];
        s.child[0] = s.child[1] = -1;
        platform::Vec3 p(0);
        const bool alive = LivePosition(node, p);
        s.position = p;
        s.dead = !alive;
        s.axis = static_cast<std::uint8_t>(AxisOf(0));
        KdNode* parent = _findParent(p, copiesCurrent);
        if (_last) _last->next = node;
        _last = node;
        if (!parent) {
            _root = node;
            return;
        }
        node->level = parent->level + 1;
        s.axis = static_cast<std::uint8_t>(AxisOf(node->level));
        const platform::Vec3 pp = PositionAt(parent, copiesCurrent);
        // An element already destroyed has no position; it is hung on the right where it does no harm.
        const int side =
            alive && _getSplitValue(parent->level, p) < _getSplitValue(parent->level, pp) ? 0 : 1;
        (side == 0 ? parent->left : parent->right) = node;
        search_[static_cast<std::size_t>(parent->slot)].child[side] = slot;
    }

    // A node's current position: the copy when it is known current, else read from the element.
    platform::Vec3 PositionAt(const KdNode* n, bool copiesCurrent) const {
        if (copiesCurrent) return search_[static_cast<std::size_t>(n->slot)].position;
        platform::Vec3 p(0);
        LivePosition(n, p);
        return p;
    }

    KdNode* _findParent(const platform::Vec3& position, bool copiesCurrent) const {
        KdNode* parent = nullptr;
        KdNode* n = _root;
        while (n) {
            parent = n;
            const platform::Vec3 np = PositionAt(n, copiesCurrent);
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
            _open.assign(static_cast<std::size_t>(_count) + 2, -1);
        Result r;
        const bool copies = PositionsCurrent();
        if (_just2D) {
            r = copies ? Search<true, true>(position, visited) : Search<true, false>(position, visited);
        } else {
            r = copies ? Search<false, true>(position, visited) : Search<false, false>(position, visited);
        }
        const KdNode* best = r.best >= 0 ? bySlot_[static_cast<std::size_t>(r.best)] : nullptr;
        averageSearchLength_ = (99 * averageSearchLength_ + static_cast<float>(r.read)) / 100;
        averageSearchDeep_ = (99 * averageSearchDeep_ + static_cast<float>(best ? best->level : 0)) / 100;
        return best;
    }

    struct Result {
        std::int32_t best = -1;
        std::size_t read = 0;
    };

    // One search; `Copies`: the layout's positions are current, else every position is read from its
    // element.
    template <bool Flat, bool Copies>
    Result Search(const platform::Vec3& position, std::vector<T*>* visited) const {
        const SearchNode* nodes = search_.data();
        std::int32_t* open = _open.data();
        open[0] = _root->slot;
        std::size_t read = 0, write = 1;
        std::int32_t best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        while (read < write) {
            // The queue tells which nodes come next: their records are fetched early, so the waits for
            // memory overlap instead of adding up. Reading from the scene objects, the records a little
            // further on are fetched first, then (once those have arrived) the objects they point to.
            if (read + kPrefetchAhead < write) __builtin_prefetch(nodes + open[read + kPrefetchAhead]);
            if constexpr (!Copies) {
                if (read + 2 * kPrefetchAhead < write)
                    __builtin_prefetch(&live_[open[read + 2 * kPrefetchAhead]]);
                if (read + kPrefetchAhead < write) {
                    const LiveSlot& ahead = live_[static_cast<std::size_t>(open[read + kPrefetchAhead])];
                    // The liveness record, and the transform as far as its pose and parent link.
                    __builtin_prefetch(ahead.aliveHint);
                    const char* xf = reinterpret_cast<const char*>(ahead.xf);
                    __builtin_prefetch(xf);
                    __builtin_prefetch(xf + 64);
                    __builtin_prefetch(xf + 128);
                }
            }
            const std::int32_t slot = open[read++];
            const SearchNode& n = nodes[slot];
            if (visited) visited->push_back(bySlot_[static_cast<std::size_t>(slot)]->component.get());
            platform::Vec3 p = n.position;
            bool alive = !n.dead;
            if constexpr (!Copies) {
                const LiveSlot& e = live_[static_cast<std::size_t>(slot)];
                alive = static_cast<bool>(e.component);
                if (alive) p = e.xf->parent() ? e.xf->position() : e.xf->localPosition();
            }
            if (!alive) {
                // A destroyed element cannot split its children: both sides stay in the search.
                open[write] = n.child[0];
                write += n.child[0] >= 0;
                open[write] = n.child[1];
                write += n.child[1] >= 0;
                continue;
            }
            const float d = Distance<Flat>(position, p);
            // Strictly nearer only: of equally near elements the first examined wins.
            if (d < bestDistance) {
                bestDistance = d;
                best = slot;
            }
            const float s = p[n.axis], q = position[n.axis];
            const int nearSide = q < s ? 0 : 1;
            const std::int32_t nearChild = n.child[nearSide], farChild = n.child[1 - nearSide];
            open[write] = nearChild;
            write += nearChild >= 0;
            open[write] = farChild;
            write += (farChild >= 0) & ((s - q) * (s - q) < bestDistance);
        }
        return {best, read};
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
        for (KdNode* n : nodes) _add(n, true);
        search_.resize(nodes.size());
        bySlot_.resize(nodes.size());
        live_.resize(nodes.size());
        StampPositions();
    }
    void Release(const std::vector<KdNode*>& gone) {
        if (gone.empty()) return;
        std::vector<KdNode*> sorted = gone;
        std::sort(sorted.begin(), sorted.end());
        std::erase_if(storage_, [&](const std::unique_ptr<KdNode>& p) {
            return std::binary_search(sorted.begin(), sorted.end(), p.get());
        });
    }

    static constexpr std::size_t kPrefetchAhead = 8;

    KdNode* _root = nullptr;
    KdNode* _last = nullptr;
    int _count = 0;
    bool _just2D = false;
    float _LastUpdate = -1;
    mutable std::vector<std::int32_t> _open;
    float averageSearchLength_ = 0;
    float averageSearchDeep_ = 0;
    std::vector<std::unique_ptr<KdNode>> storage_;
    std::vector<SearchNode> search_;
    std::vector<KdNode*> bySlot_;
    // What a search reads of an element when the copies are not current: the element and its transform.
    struct LiveSlot {
        platform::Ref<T> component;
        const platform::Transform* xf = nullptr;
        const void* aliveHint = nullptr;  // where the element's liveness is kept: only ever prefetched
    };
    std::vector<LiveSlot> live_;
    // The global counts when the layout's positions were last known current.
    std::uint64_t changeStamp_ = ~0ull;
    std::uint64_t destroyStamp_ = ~0ull;
};

}  // namespace game
