#pragma once
// The rankings: POST "/q7v/rank/data/upload" keeps each player's own entry (by "mid"), and
// GET "/q7v/global/rank" and "/q7v/local/rank?countryCode=XX" answer the world and the country list as
// the game reads them: {"dataVersion": n, "rank": Base64 of the gzipped entries}, each entry
// "mid#nikeName#headId#rank#starAmount#maxLevel#countryCode#passVip#badgeId", entries joined by "@",
// ordered by level, then stars, then who got there first, at most kListLength of them.
//
// A '#' or '@' inside a text would split the entry and make every player's list unreadable, so those
// two characters are kept as '_' in the lists.

#include "server/modules/ServerModule.h"
#include "server/store/MetaStore.h"

#include <string>

namespace gameserver {

class RankModule final : public ServerModule {
public:
    explicit RankModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kUploadPath = "/q7v/rank/data/upload";
    static constexpr const char* kWorldPath = "/q7v/global/rank";
    static constexpr const char* kLocalPath = "/q7v/local/rank";
    static constexpr int kListLength = 1000;

    /// The list's entries as text, before compression (a country, or every player for "").
    std::string ListText(const std::string& countryCode);

private:
    ServerReply Upload(const ServerRequest& request);
    ServerReply List(const std::string& countryCode);

    ServerContext& m_Context;
    MetaStore m_Meta;
};

} // namespace gameserver
