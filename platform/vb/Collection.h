#pragma once
// vb::Collection<T>: VB's Collection. Ordered, 1-based, each item with an
// optional key; keys compare without regard to letter case (VB's text
// compare, vb::textEquals: "É" and "é" are one key). The errors are VB's: a duplicate key
// raises 457, an index out of range 9, a key that is not there 5, before and
// after together or a bad before/after 5.
//
// For Each (range-for) walks the items as they were when the loop began: an
// item added or removed inside the loop neither crashes the loop nor shows in
// it. (VB's own enumerator is less forgiving; product code that removes while
// walking uses a reverse index loop anyway.)

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace vb {

// Where Add puts an item: nothing (append), a 1-based index, or a key.
// A zero index means "not given", so Add(item, key, 0, 3) reads like VB's
// `Add item, key, , 3`.
class CollectionPos {
public:
    CollectionPos() = default;
    CollectionPos(int index) : m_index(index) {}
    CollectionPos(long index) : m_index(index) {}
    CollectionPos(const char* key) : m_key(key ? key : ""), m_isKey(true) {}
    CollectionPos(std::string key) : m_key(std::move(key)), m_isKey(true) {}
    bool given() const { return m_isKey || m_index != 0; }
    bool isKey() const { return m_isKey; }
    long index() const { return m_index; }
    const std::string& key() const { return m_key; }

private:
    long m_index = 0;
    std::string m_key;
    bool m_isKey = false;
};

template <class T>
class Collection {
    struct Node {
        T item;
        std::string key;  // as given; "" for none
    };
    using NodePtr = std::shared_ptr<Node>;
    using Order = std::vector<NodePtr>;

public:
    Collection() : m_order(std::make_shared<Order>()) {}
    Collection(const Collection& other) : m_order(std::make_shared<Order>()) {
        for (auto& n : *other.m_order) appendNode(std::make_shared<Node>(*n));
    }
    Collection& operator=(const Collection& other) {
        if (this != &other) {
            Collection copy(other);
            swap(copy);
        }
        return *this;
    }
    // A moved-from collection is empty and still usable.
    Collection(Collection&& other) noexcept : m_order(std::make_shared<Order>()) { swap(other); }
    Collection& operator=(Collection&& other) noexcept {
        if (this != &other) {
            clear();
            swap(other);
        }
        return *this;
    }

    void swap(Collection& other) noexcept {
        m_order.swap(other.m_order);
        m_keys.swap(other.m_keys);
        std::swap(m_indexed, other.m_indexed);
    }

    long Count() const { return static_cast<long>(m_order->size()); }

    // Add item [, key] [, before | after]. An empty key means no key.
    void Add(T item, const std::string& key = {}, CollectionPos before = {}, CollectionPos after = {}) {
        if (before.given() && after.given()) throw Error(5);
        if (!key.empty() && lookup(key)) throw Error(457);
        std::size_t pos = m_order->size();
        if (before.given()) pos = positionOf(before);
        if (after.given()) pos = positionOf(after) + 1;
        auto node = std::make_shared<Node>(Node{std::move(item), key});
        detach();
        if (m_order->capacity() == 0) m_order->reserve(4);
        m_order->insert(m_order->begin() + static_cast<std::ptrdiff_t>(pos), node);
        indexed(*node);
    }

    T& Item(long index) { return (*m_order)[checkedIndex(index)]->item; }
    const T& Item(long index) const { return (*m_order)[checkedIndex(index)]->item; }
    T& Item(const std::string& key) { return findKey(key)->item; }
    const T& Item(const std::string& key) const { return findKey(key)->item; }
    // int overloads keep Item(0) from reading as a null key.
    T& Item(int index) { return Item(static_cast<long>(index)); }
    const T& Item(int index) const { return Item(static_cast<long>(index)); }
    T& Item(const char* key) { return Item(std::string(key ? key : "")); }
    const T& Item(const char* key) const { return Item(std::string(key ? key : "")); }
    T& operator()(long index) { return Item(index); }
    T& operator()(int index) { return Item(static_cast<long>(index)); }
    T& operator()(const char* key) { return Item(std::string(key ? key : "")); }
    T& operator()(const std::string& key) { return Item(key); }

    void Remove(long index) {
        std::size_t i = checkedIndex(index);
        detach();
        unindex(*(*m_order)[i]);
        m_order->erase(m_order->begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Remove(const std::string& key) {
        const Node* node = findKey(key);
        detach();
        unindex(*node);
        const std::size_t i = indexOf(node);
        m_order->erase(m_order->begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Remove(int index) { Remove(static_cast<long>(index)); }
    void Remove(const char* key) { Remove(std::string(key ? key : "")); }

    // Ours: whether a key is there (VB code traps error 5 for this).
    bool contains(const std::string& key) const { return !key.empty() && lookup(key) != nullptr; }
    // Ours: the key of the item at a 1-based index ("" when it has none).
    const std::string& KeyOf(long index) const { return (*m_order)[checkedIndex(index)]->key; }
    // Ours: empties the collection (VB code makes a New Collection).
    void clear() {
        m_keys.clear();
        m_indexed = false;
        m_order = std::make_shared<Order>();
    }

    template <class Ref>
    class BasicIterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = T;
        BasicIterator() = default;
        BasicIterator(std::shared_ptr<const Order> order, std::size_t i) : m_order(std::move(order)), m_i(i) {}
        Ref operator*() const { return (*m_order)[m_i]->item; }
        auto operator->() const { return &(*m_order)[m_i]->item; }
        BasicIterator& operator++() {
            ++m_i;
            return *this;
        }
        BasicIterator operator++(int) {
            auto copy = *this;
            ++m_i;
            return copy;
        }
        bool operator==(const BasicIterator& o) const { return m_i == o.m_i; }

    private:
        std::shared_ptr<const Order> m_order;  // the order the loop began with
        std::size_t m_i = 0;
    };
    using iterator = BasicIterator<T&>;
    using const_iterator = BasicIterator<const T&>;

    iterator begin() { return iterator(m_order, 0); }
    iterator end() { return iterator(m_order, m_order->size()); }
    const_iterator begin() const { return const_iterator(m_order, 0); }
    const_iterator end() const { return const_iterator(m_order, m_order->size()); }

private:
    // Copy on write: a loop in progress holds the old order, so changing the
    // collection gives it a fresh one.
    void detach() {
        if (m_order.use_count() > 1) m_order = std::make_shared<Order>(*m_order);
    }
    void appendNode(NodePtr node) {
        m_order->push_back(std::move(node));
        indexed(*m_order->back());
    }
    // Keys are found by walking a short collection; from kIndexFrom items on
    // through a hash index. (Most collections of the code model hold a few
    // items: a hash node and bucket array for each would cost more than the
    // walk.)
    static constexpr std::size_t kIndexFrom = 8;
    Node* lookup(std::string_view key) const {
        if (m_indexed) {
            auto it = m_keys.find(key);
            return it == m_keys.end() ? nullptr : it->second;
        }
        const TextEqual equal;
        for (const auto& node : *m_order)
            if (!node->key.empty() && equal(node->key, key)) return node.get();
        return nullptr;
    }
    // A node just placed in *m_order.
    void indexed(Node& node) {
        if (m_indexed) {
            if (!node.key.empty()) m_keys.emplace(std::string_view(node.key), &node);
        } else if (m_order->size() >= kIndexFrom) {
            m_keys.reserve(m_order->size() * 2);
            for (const auto& n : *m_order)
                if (!n->key.empty()) m_keys.emplace(std::string_view(n->key), n.get());
            m_indexed = true;
        }
    }
    // A node about to leave *m_order: the index's key lives in the node, so
    // it goes first.
    void unindex(const Node& node) {
        if (m_indexed && !node.key.empty()) m_keys.erase(std::string_view(node.key));
    }
    std::size_t checkedIndex(long index) const {
        if (index < 1 || index > Count()) throw Error(9);
        return static_cast<std::size_t>(index - 1);
    }
    Node* findKey(const std::string& key) const {
        Node* node = key.empty() ? nullptr : lookup(key);
        if (!node) throw Error(5);
        return node;
    }
    // The place of a keyed node, searched from the end: the item removed or
    // placed against is most often one added lately.
    std::size_t indexOf(const Node* node) const {
        for (std::size_t i = m_order->size(); i-- > 0;)
            if ((*m_order)[i].get() == node) return i;
        throw Error(5);
    }
    std::size_t positionOf(const CollectionPos& p) const {
        if (p.isKey()) return indexOf(findKey(p.key()));
        if (p.index() < 1 || p.index() > Count()) throw Error(5);
        return static_cast<std::size_t>(p.index() - 1);
    }

    std::shared_ptr<Order> m_order;
    // Key as given (it lives in the node) -> node; every mapped node is in
    // *m_order, which keeps it alive.
    std::unordered_map<std::string_view, Node*, TextHash, TextEqual> m_keys;
    bool m_indexed = false;  // m_keys holds every keyed node
};

}  // namespace vb
