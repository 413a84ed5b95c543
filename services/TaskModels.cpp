/*
 * Reads the compact texts of the collect task's records: reward lists, gaps and factors. The texts
 * are parsed again on each call, so a range can give a different number every time; a caller
 * needing one stable draw must keep the result.
 */
#include "services/TaskModels.h"

#include "services/UserData.h"

#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"

#include <algorithm>

namespace {

// Counts separators plus one: "3:10#5:1" has one "#" and gives 2. An empty text gives 1, which
// GetBoxSprite treats like a single reward, without a box.
std::int32_t CountEntries(const std::string& text)
{
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '#')) + 1;
}

std::int32_t FixedOrRandom(std::string_view text) { return StringTools::GetFixedOrRandomIntFromStr(text, '-', 0); }

} // namespace

std::int32_t TaskModel::RewardLength() const { return CountEntries(Reward); }

std::shared_ptr<const engine::Sprite> TaskModel::GetBoxSprite()
{
    const std::int32_t n = CountEntries(Reward);
    if (n < 2) {
        Box.clear();
        return nullptr;
    }
    Box = n == 2 ? "icon_box1" : n == 3 ? "icon_box2" : "icon_box3";
    return SpritesTool::GetSpriteByName(Box, "GroupRank", false);
}

std::pair<std::int32_t, std::int32_t> TaskModel::GetFirstReward() const
{
    // For "3:10#5:1" the first entry is "3:10", giving (3, 10). A third part, as in "3:10:7", is
    // cut off, and an entry without ":" gets count 0.
    const std::string_view first = std::string_view(Reward).substr(0, Reward.find('#'));
    const std::size_t colon = first.find(':');
    const std::string_view id = first.substr(0, colon);
    const std::string_view count = colon == std::string_view::npos ? std::string_view() : first.substr(colon + 1);
    return {StringTools::ParseIntNumber(id, 0), StringTools::ParseIntNumber(count.substr(0, count.find(':')), 0)};
}

void TaskModel::GiveReward() const { UserData::AddReward(Reward, '#', ':'); }

std::pair<std::int32_t, std::int32_t> TaskModelJson::GetShowAndHideGap() const
{
    const std::string_view gap = LevelCreateGap;
    const std::size_t colon = gap.find(':');
    const std::string_view first = gap.substr(0, colon);
    const std::string_view second = colon == std::string_view::npos ? std::string_view() : gap.substr(colon + 1);
    return {FixedOrRandom(first), FixedOrRandom(second)};
}

std::int32_t TaskModelJson::GetCreateFactor() const { return FixedOrRandom(LevelCreateFactor); }
