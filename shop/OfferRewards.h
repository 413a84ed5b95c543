#pragma once
// Reward texts of the offer configurations ("id,count" entries joined by ";") read into one ordered map
// from item id to count: a repeated id adds up, ids keep the order they were first listed in.

#include "services/UserData.h"

#include <optional>
#include <string_view>

namespace OfferRewards {

/// Adds the entries of text to rewards; false (rewards unchanged, a warning under tag) when the text
/// does not read. An absent or empty text adds nothing and reads.
bool Merge(std::optional<std::string_view> text, ItemCountMap& rewards, const char* tag);

} // namespace OfferRewards
