#pragma once
// Small named values of the server's state (the configuration season's start, list versions).

#include "server/store/Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gameserver {

class MetaStore {
public:
    explicit MetaStore(Database& db);

    std::optional<std::string> Get(const std::string& key);
    void Set(const std::string& key, const std::string& value);
    /// The value as a whole number, or fallback when absent or not a number.
    std::int64_t GetInt(const std::string& key, std::int64_t fallback);
    /// Adds one to the number (0 when absent) and returns the new value.
    std::int64_t Increment(const std::string& key);

private:
    Database& m_Db;
};

} // namespace gameserver
