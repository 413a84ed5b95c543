#pragma once
// A map that walks its entries in the order they were first inserted, as the car puzzle's board maps
// are walked ("in map order"). Erasing keeps the order of the others; re-inserting an erased key puts
// it last. Lookups are by hash.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace CarRules {

template <class K, class V, class Hash = std::hash<K>>
class InsertionOrderedMap {
public:
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(const InsertionOrderedMap& other) { *this = other; }
    InsertionOrderedMap& operator=(const InsertionOrderedMap& other)
    {
        if (this != &other) {
            clear();
            for (const value_type& entry : other) {
                try_emplace(entry.first, entry.second);
            }
        }
        return *this;
    }
    InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
    InsertionOrderedMap& operator=(InsertionOrderedMap&&) noexcept = default;

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

    iterator find(const K& key)
    {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? m_Entries.end() : found->second;
    }
    const_iterator find(const K& key) const
    {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? m_Entries.end() : const_iterator(found->second);
    }
    bool contains(const K& key) const { return m_Index.find(key) != m_Index.end(); }

    /// Inserts at the end unless the key is there; the entry and whether it was inserted.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args)
    {
        if (const auto found = m_Index.find(key); found != m_Index.end()) {
            return {found->second, false};
        }
        m_Entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                               std::forward_as_tuple(std::forward<Args>(args)...));
        const iterator added = std::prev(m_Entries.end());
        m_Index.emplace(key, added);
        return {added, true};
    }
    /// Sets the value of a key, keeping its place when it is there.
    void insert_or_assign(const K& key, V value)
    {
        auto [entry, added] = try_emplace(key, std::move(value));
        if (!added) {
            entry->second = std::move(value);
        }
    }
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    /// Removes a key; true when it was there.
    bool erase(const K& key)
    {
        const auto found = m_Index.find(key);
        if (found == m_Index.end()) {
            return false;
        }
        m_Entries.erase(found->second);
        m_Index.erase(found);
        return true;
    }
    void clear()
    {
        m_Entries.clear();
        m_Index.clear();
    }

private:
    std::list<value_type> m_Entries;
    std::unordered_map<K, iterator, Hash> m_Index;
};

} // namespace CarRules
