#pragma once
// The player profile. This header holds only what the client foundation calls; the save-data services
// fill in the rest (items, currencies, shop state, settings).

#include <cstdint>
#include <string>
#include <utility>

/// The static player profile.
class UserData {
public:
    UserData() = delete;

    /// The amount text of an item and a flag: timed items (20111 to 20113, 22222) give an hours-and-minutes
    /// text with true, coins (99991) the number with false, 99993 an hours-and-minutes text with false,
    /// the card bags 500001 to 500005 their card counts with true, every other id "x" and the number.
    static std::pair<std::string, bool> GetItemNumTxt(std::int32_t itemId, std::int32_t itemNum);
};
