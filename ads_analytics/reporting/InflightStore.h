#pragma once
// The records of posts in flight, kept in the preference store until each post's own result has been
// handled, so that a process killed while a post flies loses none of them: one entry per post (its
// records as a JSON array) under one unprefixed key, written and flushed at every change. A store that
// cannot be read is kept aside under the key + "_bad" and starts empty.

#include "engine/json/Json.h"

#include <string>
#include <vector>

namespace CinderwellNetwork {

class InflightStore {
public:
    explicit InflightStore(std::string key);

    /// Reads the stored entries (left over from an earlier run).
    void Load();
    /// Stores a post's records; returns its entry's id.
    std::string Add(const engine::Json& records);
    /// Forgets a post's entry (its result has been handled).
    void Remove(const std::string& id);
    /// Every entry's records, oldest entry first.
    std::vector<engine::Json> Entries() const;
    /// Forgets every entry at once.
    void Clear();
    std::size_t Count() const { return m_Entries.size(); }
    const std::string& Key() const { return m_Key; }

private:
    void Store() const;

    std::string m_Key;
    engine::Json m_Entries = engine::Json::object();
    std::uint64_t m_Next = 0;
};

/// Reads a stored JSON array text; anything else is kept aside under key + "_bad" (with a warning)
/// and gives an empty array. An absent key reads as [].
engine::Json LoadStoredArray(const std::string& key, const char* owner);

} // namespace CinderwellNetwork
