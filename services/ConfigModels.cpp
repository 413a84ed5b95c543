/*
 * Derives usable values from the raw fields of chest, area-part and area records: reward maps,
 * mask names, colours, offsets and replacement pictures. Results are not cached, so text is split
 * or parsed again on each call and loops should keep what they got. Unreadable reward or
 * colour-change text is logged and turned into an empty result, so one bad row does not throw into
 * the caller. Only the index lookup at the end reaches outside its record, into the area list of
 * ModelManager.
 */
#include "services/ConfigModels.h"

#include "engine/log/Log.h"
#include "services/ModelManager.h"

// With "|" and "," the text "1|5,2|3" gives 1 -> 5 and 2 -> 3. The argument what only names the
// record in the log.
FlatTextMap<std::int32_t, std::int32_t> ParseRewardText(std::string_view text, char pairSeparator, char entrySeparator,
                                                        std::string_view what)
{
    try {
        return StringTools::getMapFromString<std::int32_t, std::int32_t>(text, pairSeparator, entrySeparator);
    } catch (const FlatTextError& error) {
        engine::Log::Error("Reward text of " + std::string(what) + " cannot be read (" + error.what() +
                           "); it gives nothing");
        return {};
    }
}

FlatTextMap<std::int32_t, std::int32_t> LevelChestModel::GetRewardDit() const
{
    return ParseRewardText(Rewards, '|', ',', "level chest " + std::to_string(Chest_Id));
}

FlatTextMap<std::int32_t, std::int32_t> StarChestModel::GetRewardDit() const
{
    return ParseRewardText(Rewards, '|', ',', "star chest " + std::to_string(Id));
}

// ----- decoration areas -----

namespace {

std::vector<std::string> SplitEntries(std::string_view text)
{
    std::vector<std::string> entries;
    if (text.empty()) {
        return entries;
    }
    // Empty entries are kept, so "a__b" gives three and later entries keep their index.
    for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(text, '_')) {
        entries.emplace_back(entry);
    }
    return entries;
}

engine::Color ParseHexColor(std::string_view hex)
{
    engine::Color color(1.0f, 1.0f, 1.0f, 1.0f);
    // Entries are stored without the "#" the parser is given. On failure white is built anew,
    // whatever the call left in color.
    if (!engine::ColorUtility::TryParseHtmlString("#" + std::string(hex), color)) {
        return engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return color;
}

} // namespace

// The same field serves two readings: GetMaskImgByIndex takes its entries as picture names, while
// colorList and GetColorByIndex parse them as hex colours.
std::vector<std::string> AreaPartModel::listMaskList() const { return SplitEntries(Color); }

std::vector<std::string> AreaPartModel::listMaskButList() const { return SplitEntries(BoardShowColor); }

std::vector<engine::Color> AreaPartModel::colorList() const
{
    std::vector<engine::Color> colors;
    for (const std::string& entry : listMaskList()) {
        colors.push_back(ParseHexColor(entry));
    }
    return colors;
}

engine::Color AreaPartModel::GetColorByIndex(std::int32_t i) const
{
    const std::vector<std::string> entries = listMaskList();
    if (i < 0 || static_cast<std::size_t>(i) >= entries.size()) {
        return engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return ParseHexColor(entries[static_cast<std::size_t>(i)]);
}

std::string AreaPartModel::GetMaskImgByIndex(std::int32_t i) const
{
    const std::vector<std::string> entries = listMaskList();
    if (i < 0 || static_cast<std::size_t>(i) >= entries.size()) {
        // An index outside the list falls back to the part's own name as its picture.
        return Name;
    }
    return entries[static_cast<std::size_t>(i)];
}

std::optional<std::string> AreaPartModel::GetMaskButImgByIndex(std::int32_t i) const
{
    const std::vector<std::string> entries = listMaskButList();
    // Unlike the two lookups above, a negative index means the first entry here; nothing is
    // returned only when the index is past the end, as with an empty list.
    const std::size_t at = i < 0 ? 0 : static_cast<std::size_t>(i);
    if (at >= entries.size()) {
        return std::nullopt;
    }
    return entries[at];
}

engine::Vector3 AreaPartModel::GetPicPos() const
{
    return engine::Vector3(static_cast<float>(PosX), static_cast<float>(PosY), 0.0f);
}

engine::Vector3 AreaPartModel::GetButOffset() const
{
    // Measures the point from (750, 750): PointX 800 and PointY 700 give the offset (50, -50).
    return engine::Vector3(static_cast<float>(PointX - 750.0), static_cast<float>(PointY - 750.0), 0.0f);
}

std::int32_t AreaModel::GetFlowerCost() const
{
    std::int32_t flowers = 0;
    // An area without its part map costs 0.
    if (m_mapDecorateSceneDict) {
        for (const auto& entry : *m_mapDecorateSceneDict) {
            flowers += entry.second.CostFlower;
        }
    }
    return flowers;
}

engine::Vector3 AreaModel::m_RoomOffset() const { return StringTools::StringToVector3(RoomOffset, '#'); }

engine::Vector3 AreaModel::m_vecPosFactor() const { return StringTools::StringToVector3(PosFactor, '#'); }

// Text that gives no number leaves the size unchanged through the factor 1.
float AreaModel::m_fSizeFactor() const { return StringTools::String2Float(SizeFactor, 1.0f); }

// With ColorChange "door:door_red#wall:wall_blue", "door" gives {true, "door_red"} and "roof"
// gives {false, ""}. False tells the caller to show the part's own picture.
std::pair<bool, std::string> AreaModel::GetColoredPic(std::string_view partName) const
{
    if (ColorChange.empty()) {
        return {false, ""};
    }
    FlatTextMap<std::string, std::string> map;
    try {
        map = StringTools::getMapFromString<std::string, std::string>(ColorChange, ':', '#');
    } catch (const FlatTextError& error) {
        engine::Log::Warning("Area " + std::to_string(ID) + ": ColorChange \"" + ColorChange + "\" cannot be read (" +
                             error.what() + "); parts show their own pictures");
        return {false, ""};
    }
    const auto found = map.find(std::string(partName));
    if (found == map.end()) {
        return {false, ""};
    }
    return {true, found->second};
}

// Gives the position in the list, not the ID; -1 means the list is not loaded or lacks this ID.
// With duplicate IDs the first one wins.
std::int32_t AreaModel::m_nIndexOfTheConfigList() const
{
    if (!ModelManager::m_listDecorateModel) {
        return -1;
    }
    const std::vector<AreaModel>& areas = *ModelManager::m_listDecorateModel;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].ID == ID) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}
