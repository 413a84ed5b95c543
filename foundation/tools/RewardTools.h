#pragma once
// Reading of reward texts: entries "id,count" joined by ";".

#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/PropData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace RewardTools {

/// The records of a reward text in text order, duplicates kept and empty entries skipped; no list for
/// an absent text. Throws FlatTextError on an entry without "," or with an id or count that is not a
/// strict 32-bit integer.
std::optional<std::vector<PropData>> ParseRewards(std::optional<std::string_view> rewarStr);
/// The same as ParseRewards.
std::optional<std::vector<PropData>> ParseRewardData(std::optional<std::string_view> rewards);

} // namespace RewardTools
