#pragma once

#include "ant_logic/level/IQueuePlaceholderKind.h"

#include <map>
#include <string>
#include <vector>

// The registry of placeholder kinds, built once at first use and only read afterwards. Its order (lock,
// hammer, clamp) is the order of every walk over placeholders, of the triggers and of assembly ties.
namespace QueuePlaceholderMeta {

const std::vector<const IQueuePlaceholderKind*>& All();
const std::map<QueueItemSpec::ItemKind, const IQueuePlaceholderKind*>& ByKind();
// The kinds indexed by kind; a kind registered twice throws an argument error.
std::map<QueueItemSpec::ItemKind, const IQueuePlaceholderKind*>
BuildIndex(const std::vector<const IQueuePlaceholderKind*>& kinds);
// The registered kind object; throws an argument-out-of-range error for a kind not registered (Box).
const IQueuePlaceholderKind& Of(QueueItemSpec::ItemKind kind);
// "盒" followed by "+" and each kind's label: 盒+锁+锤+夹子.
std::string SumLabel();
// The kinds' labels joined by "/": 锁/锤/夹子.
std::string LabelsJoined();

} // namespace QueuePlaceholderMeta
