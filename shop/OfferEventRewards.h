#pragma once
// Reward texts of the offer events: entries "id,count" joined by ";". An entry that is not two integers
// is skipped with a warning naming the event, so one bad entry in a remote text costs that entry only.

#include "services/UserData.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace OfferEventRewards {

/// The entries in text order, duplicates kept; empty entries are skipped silently.
std::vector<std::pair<std::int32_t, std::int32_t>> ParsePairs(std::string_view text, std::string_view tag);
/// The entries as a map in first-seen order; counts of a repeated id add up.
ItemCountMap ParseMap(std::string_view text, std::string_view tag);
/// Grants a claimed box: unlimited-lives seconds (99993) go to the running time at once and every other
/// id through the bulk grant; then one ItemChange per id. The caller holds the commit scope.
void GrantBox(const ItemCountMap& rewards);

} // namespace OfferEventRewards
