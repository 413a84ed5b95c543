/*
 * Holds the accessors that do more than pass a key through: the display name derived from the user
 * id, and the install time kept as text.
 */
#include "services/CommonDataManager.h"

#include "engine/text/Parse.h"

#include <cmath>
#include <limits>

std::string CommonDataManager::UserName() const
{
    if (HasKey(USER_NAME)) {
        return GetValue<std::string>(USER_NAME, "");
    }
    const std::string id = UserID();
    // A 12-character id "abcdefghijkl" gives "User_cdefghijkl".
    return id.size() <= 10 ? id : "User_" + id.substr(id.size() - 10);
}

std::int64_t CommonDataManager::FirstInstallTime() const
{
    const std::string text = GetValue<std::string>(KEY_FIRST_INSTALL_TIME, "");
    if (text.empty()) {
        return 0;
    }
    std::int64_t whole = 0;
    if (engine::TryParseInt64(text, whole)) {
        return whole;
    }
    // Text that is no whole number is tried as a double and rounded. The limit becomes 2^63 as a
    // double, so >= refuses values whose cast would overflow.
    double value = 0.0;
    if (!engine::TryParseDouble(text, value) || !std::isfinite(value) ||
        std::fabs(value) >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return 0;
    }
    return static_cast<std::int64_t>(std::nearbyint(value));
}

void CommonDataManager::SetFirstInstallTime(std::int64_t v)
{
    SaveValue<std::string>(KEY_FIRST_INSTALL_TIME, std::to_string(v));
}
