#pragma once
// One item id and a count: the element of every parsed reward or cost list.

#include <cstdint>

/// An item id (the profile's item id space; coins are 99991) and how many of it.
struct PropData {
    std::int64_t propsId = 0;
    std::int64_t count = 0;

    PropData() = default;
    PropData(std::int64_t PropsId, std::int64_t Count) : propsId(PropsId), count(Count) {}

    friend bool operator==(const PropData&, const PropData&) = default;
};
