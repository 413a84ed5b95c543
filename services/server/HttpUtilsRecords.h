#pragma once
// The records the game-server client sends and reads: the ranking upload and the data recovery reply.

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

/// The player's own ranking entry as uploaded (keys in this order).
struct WorldRankBody {
    std::string mid;
    std::string nikeName;
    std::int32_t headId = 0;
    std::int32_t badgeId = 0;
    std::int32_t starAmount = 0;
    std::int32_t maxLevel = 0;
    std::int32_t passVip = 0;
    std::string countryCode;
};

template <class A>
void JsonFields(A& a, WorldRankBody& r)
{
    a("mid", r.mid)("nikeName", r.nikeName)("headId", r.headId)("badgeId", r.badgeId)("starAmount", r.starAmount)(
        "maxLevel", r.maxLevel)("passVip", r.passVip)("countryCode", r.countryCode);
}

/// A data recovery record: adverts removed ("1"), a level ("x-N"), items ("id,count;id,count"), the
/// record's id and the honour pass's premium track (1).
struct RewardRecoverResponse {
    std::string removeAds;
    std::string level;
    std::string prop;
    std::int32_t id = 0;
    std::int32_t honorPassVip = 0;
};

template <class A>
void JsonFields(A& a, RewardRecoverResponse& r)
{
    a("removeAds", r.removeAds)("level", r.level)("prop", r.prop)("id", r.id)("honorPassVip", r.honorPassVip);
}
