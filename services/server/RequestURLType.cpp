/*
 * Finds a route's path by using the enum value as an index into a constant table.
 */
#include "services/server/RequestURLType.h"

#include <array>

namespace {

// Order matters: the entry at index 2 is the path of GetAppConfig = 2. A surplus entry fails to
// compile, but a shortfall would leave empty paths at the end.
constexpr std::array<std::string_view, kRequestURLTypeCount> kPaths = {
    "/q7v/v2/getTimestamp",
    "/config/info/query",
    "/q7v/v2/appconfig",
    "/q7v/config/info",
    "/q7v/group/enter",
    "/q7v/group/list",
    "/q7v/updateGameData",
    "/q7v/getGameData",
    "/racing/group",
    "/racing/uploadData",
    "/q7v/mp/updateData",
    "/q7v/mp/getGameData",
    "/q7v/migration/zm/generateCode",
    "/q7v/migration/checkCode",
    "/q7v/migration/callBack",
    "/q7v/migration/isSynced",
    "/q7v/migration/getUserId",
    "/activity/group",
    "/activity/uploadData",
    "/v2/activity/group",
    "/v2/activity/uploadData",
    "/1V1/activity/group",
    "/1V1/activity/uploadData",
    "/tb/activity/group",
    "/tb/activity/uploadData",
    "/q7v/bricks/userAction",
    "/q7v/bricks/userActionBatch",
};

} // namespace

std::string_view RequestURLPath(RequestURLType type)
{
    const auto index = static_cast<std::int32_t>(type);
    // The range is checked before the cast, since -1 would become a huge index.
    return index >= 0 && index < kRequestURLTypeCount ? kPaths[static_cast<std::size_t>(index)] : std::string_view();
}
