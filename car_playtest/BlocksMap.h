#pragma once
// The board's pieces by cell key, walked in the order they were placed.

#include "car_playtest/rules/InsertionOrderedMap.h"
#include "engine/core/Ref.h"

#include <string>

class BlockItemBase;

using BlocksMap = CarRules::InsertionOrderedMap<std::string, engine::Ref<BlockItemBase>>;
