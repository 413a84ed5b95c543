// The profile's part of the remote game configuration: applying an entry to the tuning values.
#include "services/UserData.h"

#include "services/ActivitySwitch.h"
#include "services/GameConfig.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Parse.h"

namespace {

// Applies the game configuration, a JSON text, to the program's tuning values. ReadRecord turns a
// text into a record or gives back nothing with a reason, and both loading paths go through it.
// InitServerGameDataInfo tries the text it is given, then the shipped resource, and copies the
// record into the static GameConfig fields and the activity switches. LoadUpdateGameConfig takes
// the text from RemoteConfig instead and replaces just the kept record.
constexpr const char* kShippedGameConfig = "Configs/GameConfig";

// The record of a configuration text; nothing when it is not a JSON object of the record's shape.
std::optional<ServerGameDataInfo> ReadRecord(std::string_view json, std::string& error)
{
    const engine::JsonParseResult parsed = engine::ParseJson(json);
    if (!parsed.Ok()) {
        error = parsed.error;
        return std::nullopt;
    }
    // The text "null" is valid JSON and passes the check above, so it is caught here and given its
    // own reason for the log.
    if (parsed.value.is_null()) {
        error = "null";
        return std::nullopt;
    }
    ServerGameDataInfo record;
    if (!engine::FromJson(parsed.value, record, &error)) {
        return std::nullopt;
    }
    return record;
}

// The ranges of "[[1,10,30],[11,20,60]]"; pieces that are not three integers are skipped.
std::vector<GroupConfig> ParseSectionTimeAdd(std::string_view text)
{
    std::vector<GroupConfig> ranges;
    // Trimming the outer brackets turns "[[1,10,30],[11,20,60]]" into "1,10,30],[11,20,60", which
    // leaves "],[" as the separator between ranges. An empty text or a bare "[]" has nothing else
    // in it and gives no ranges.
    const std::size_t first = text.find_first_not_of("[]");
    if (first == std::string_view::npos) {
        return ranges;
    }
    text = text.substr(first, text.find_last_not_of("[]") - first + 1);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find("],[", start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        const std::vector<std::string_view> parts = StringTools::detail::SplitKeepEmpty(piece, ',');
        // A piece with another number of parts is dropped without a log line; the warning below is
        // for three parts that do not all parse.
        if (parts.size() == 3) {
            GroupConfig range;
            if (engine::TryParseInt(parts[0], range.start) && engine::TryParseInt(parts[1], range.end) &&
                engine::TryParseInt(parts[2], range.value)) {
                ranges.push_back(range);
            } else {
                engine::Log::Warning("GameConfig: the sectionTimeAdd range \"" + std::string(piece) +
                                     "\" is not three integers; skipped");
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        // Steps over the three characters of "],[".
        start = end + 3;
    }
    return ranges;
}

} // namespace

void UserData::InitServerGameDataInfo(std::string_view json)
{
    std::optional<ServerGameDataInfo> record;
    std::string error;
    // An empty text goes to the shipped configuration without a warning; the warning is kept for a
    // text that is there but unreadable.
    if (!json.empty()) {
        record = ReadRecord(json, error);
        if (!record) {
            engine::Log::Warning("GameConfig: the remote entry cannot be read (" + error + "); the shipped " +
                                 kShippedGameConfig + " is used");
        }
    }
    if (!record) {
        const std::optional<std::string> shipped = engine::Resources::LoadText(kShippedGameConfig);
        record = shipped ? ReadRecord(*shipped, error) : std::nullopt;
        if (!record) {
            // Returning before the first assignment keeps the tuning values consistent with each
            // other: either the whole record is applied or none of it.
            engine::Log::Error(std::string("GameConfig: ") + kShippedGameConfig + " cannot be read (" +
                               (shipped ? error : std::string("missing")) + "); the tuning values stay as they are");
            return;
        }
    }
    serverGameDataInfo = record;
    const ServerGameDataInfo& info = *record;
    GameBannerOpenLevel = info.IBannerOpenLevel;
    GameConfig::ShowInterstitalLevel = info.IALevel;
    GameConfig::nWatchAdGap = info.IAInterval;
    GameConfig::ComboType = info.ComboType;
    GameConfig::HotUpdateAssetsUrl = info.hotUpdateAssetsUrl;
    GameConfig::IsReport = info.isReport;
    GameConfig::BattleBG = info.battleBG;
    GameConfig::ShowFailShop = info.showFailShop;
    GameConfig::StoryOpen = info.storyOpen;
    GameConfig::ShowLevelBoard = info.showLevelBoard;
    GameConfig::GlobalTimeAdd = info.globalTimeAdd;
    GameConfig::FailedTimesShowAd = info.failedTimesShowAd;
    GameConfig::OverTimeShowAd = info.overTimeShowAd;
    GameConfig::WhiteList = info.whiteList;
    // The list is replaced as a whole, so ranges from an earlier configuration do not linger.
    GameConfig::SectionTimeAdd = ParseSectionTimeAdd(info.sectionTimeAdd);
    // Init runs even when the record carries no flag text; it then receives an empty one.
    ActivitySwitch::Instance().Init(info.OpenFlag.value_or(""));
}

void UserData::LoadUpdateGameConfig()
{
    std::string error;
    std::optional<ServerGameDataInfo> record = ReadRecord(RemoteConfig::GetConfig(RemoteConfigType::GameConfig), error);
    if (!record) {
        engine::Log::Warning("LoadUpdateGameConfig: " + error);
        return;
    }
    // The GameConfig fields and the activity switches keep what InitServerGameDataInfo gave them.
    // An unreadable text has returned above, so the earlier record survives it.
    serverGameDataInfo = std::move(record);
}

void UserData::UpdateGameConfig(std::string_view, const ServerGameDataInfo&) {}
