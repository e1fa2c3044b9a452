#pragma once
// The host's hash table and hash set, thin over the standard unordered
// containers. Keys need std::hash and ==.

#include "GSTypes.hpp"

#include <cassert>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace GS {

template <class Key, class Value>
class HashTable {
public:
    using iterator = typename std::unordered_map<Key, Value>::iterator;
    using const_iterator = typename std::unordered_map<Key, Value>::const_iterator;

    USize GetSize() const { return static_cast<USize>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

    // Adds a new key; false (nothing changed) when the key is there.
    bool Add(const Key& key, const Value& value) { return m_items.emplace(key, value).second; }
    // Adds or replaces.
    void Put(const Key& key, const Value& value) { m_items.insert_or_assign(key, value); }
    bool Delete(const Key& key) { return m_items.erase(key) > 0; }
    bool ContainsKey(const Key& key) const { return m_items.find(key) != m_items.end(); }

    // The value of a key that must be there.
    Value& Get(const Key& key)
    {
        auto it = m_items.find(key);
        assert(it != m_items.end());
        return it->second;
    }
    const Value& Get(const Key& key) const
    {
        auto it = m_items.find(key);
        assert(it != m_items.end());
        return it->second;
    }
    // Copies the value out; false when the key is not there.
    bool Get(const Key& key, Value* value) const
    {
        auto it = m_items.find(key);
        if (it == m_items.end())
            return false;
        if (value != nullptr)
            *value = it->second;
        return true;
    }
    Value& operator[](const Key& key) { return m_items[key]; }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    std::unordered_map<Key, Value> m_items;
};

template <class T>
class HashSet {
public:
    using const_iterator = typename std::unordered_set<T>::const_iterator;

    USize GetSize() const { return static_cast<USize>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

    // False when the item was there already.
    bool Add(const T& item) { return m_items.insert(item).second; }
    bool Delete(const T& item) { return m_items.erase(item) > 0; }
    bool Contains(const T& item) const { return m_items.find(item) != m_items.end(); }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    friend bool operator==(const HashSet& a, const HashSet& b) { return a.m_items == b.m_items; }

private:
    std::unordered_set<T> m_items;
};

} // namespace GS
