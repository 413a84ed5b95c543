/*
 * Looks up a recovery record file for the asking player and answers its JSON object, or an empty
 * object when no file can be used.
 */
#include "server/modules/RecoveryModule.h"

#include "server/config/RemoteConfigFolder.h"

#include <system_error>

namespace gameserver {

std::optional<engine::Json> RecoveryModule::RecordOf(const std::string& key) const
{
    // Only a plain name becomes a file name, so no header can reach outside the folder.
    if (!IsPlainName(key)) {
        return std::nullopt;
    }
    const std::filesystem::path file = m_Context.dataDir / kFolder / (key + ".json");
    std::error_code ec;
    // The error code overload reports a failed lookup as false instead of throwing, so an
    // unreadable path counts as no record.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::string problem;
    std::optional<RemoteConfigFile> read = ReadRemoteConfigFile(file, &problem);
    if (!read || !read->value.is_object()) {
        if (m_Context.warn) {
            m_Context.warn("data recovery record " + file.string() +
                           " is not used: " + (read ? std::string("not a JSON object") : problem));
        }
        return std::nullopt;
    }
    return std::move(read->value);
}

void RecoveryModule::Register(Router& routes)
{
    routes.Add("POST", kPath, [this](const ServerRequest& request) {
        // The field must be present as text, but its value plays no part in the choice of record.
        RequireText(RequireJsonObject(request), "app");
        // The user id goes first; a missing, empty or recordless one falls through to the device
        // id.
        for (const char* header : {"userid", "uid"}) {
            if (const std::optional<std::string> key = request.Header(header); key && !key->empty()) {
                if (std::optional<engine::Json> record = RecordOf(*key)) {
                    return ServerReply::Envelope(*record);
                }
            }
        }
        return ServerReply::Envelope(engine::Json::object());
    });
}

} // namespace gameserver
