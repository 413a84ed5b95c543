#pragma once
// The level map: POST "/q7v/mainLevel/list" with {"levelInfo": "id-version#id-version#..."} answers
// {"ids": "3,5"}, the records the device does not hold at their current version, and
// POST "/q7v/mainLevel/content?ids=3,5," answers {"list": [records]} in the order asked. The records are
// the files of the configuration folder's "MapLevels/" folder, one MapDataInfo each
// ({"levelType", "id", "version", "content"}; the content enciphered as the game's level files are,
// or plain for a game in debug mode), read when asked, so a new file is served at the next start.

#include "server/modules/ServerModule.h"

#include <map>
#include <string>

namespace gameserver {

class MapModule final : public ServerModule {
public:
    explicit MapModule(ServerContext& context) : m_Context(context) {}
    void Register(Router& routes) override;

    static constexpr const char* kListPath = "/q7v/mainLevel/list";
    static constexpr const char* kContentPath = "/q7v/mainLevel/content";
    static constexpr const char* kFolder = "MapLevels";

private:
    /// id -> record, the readable ones.
    std::map<std::int64_t, engine::Json> Records() const;

    ServerContext& m_Context;
};

} // namespace gameserver
