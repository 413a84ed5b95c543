#pragma once
// The configuration pull: POST "/config/info/query" with {"app", "map"?: {type: version},
// "configTypeList"?: [types]} answers the remote configurations of the configuration folder that the
// device does not hold at their current version, with "dataVersion" naming the version of each one
// sent, and "dataDisable" naming the types the device holds that the folder no longer has.
//
// A type's version counts up whenever its served text changes: when a designer edits its file, and
// when a new season moves its dates. Versions and the season's start are kept in the store, so a
// restart changes neither. A file that stops reading (a half-saved edit) keeps its last good copy in
// service and is reported once.

#include "server/config/RemoteConfigFolder.h"
#include "server/modules/ServerModule.h"
#include "server/store/MetaStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

class ConfigPullModule final : public ServerModule {
public:
    explicit ConfigPullModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kPath = "/config/info/query";

    /// One configuration as served now.
    struct Served {
        std::string type;
        engine::Json value;
        std::int64_t version = 0;
    };
    /// Every configuration of the folder as it would be served now, sorted by type (a snapshot that
    /// stays valid while the folder changes).
    std::shared_ptr<const std::vector<Served>> Current();

private:
    struct FileState {
        /// Nanoseconds since 1970 of the file's last write.
        std::int64_t written = 0;
        std::uintmax_t size = 0;
        /// The last copy that read (dates unresolved), if any.
        std::optional<engine::Json> raw;
        /// The moment and season the resolved copy was made for.
        std::int64_t resolvedDay = -1;
        std::int64_t resolvedSeason = -1;
        engine::Json resolved;
        std::string resolvedText;
        /// The file was read at this stamp (whether or not it was good).
        bool checked = false;
    };

    ServerReply Pull(const ServerRequest& request);
    /// Reads what changed in the folder; true when anything did.
    bool ScanFolder(const ConfigSeason& season);
    ConfigSeason CurrentSeason();

    ServerContext& m_Context;
    MetaStore m_Meta;
    std::mutex m_Mutex;
    std::map<std::string, FileState> m_Files;
    /// type -> (served text, version), mirrored from the store.
    std::map<std::string, std::pair<std::string, std::int64_t>> m_Versions;
    std::optional<std::int64_t> m_SeasonStart;
    std::shared_ptr<const std::vector<Served>> m_Snapshot;
    std::int64_t m_SnapshotDay = -1;
    std::int64_t m_SnapshotSeason = -1;
};

} // namespace gameserver
