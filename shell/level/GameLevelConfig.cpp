/*
 * Looks up the elements a board piece carries by linear search over its short list.
 */
#include "shell/level/GameLevelConfig.h"

#include <algorithm>

bool BlockConfig::ElementEnable(BlockElementType type) const { return GetElementInfo(type) != nullptr; }

const BlockElementInfo* BlockConfig::GetElementInfo(BlockElementType type) const
{
    const auto found = std::find_if(Elements.begin(), Elements.end(),
                                    [type](const BlockElementInfo& element) { return element.ElementType == type; });
    return found == Elements.end() ? nullptr : &*found;
}

BlockElementInfo* BlockConfig::GetElementInfo(BlockElementType type)
{
    // Shares the const search; dropping const is sound because this object is not const here.
    return const_cast<BlockElementInfo*>(static_cast<const BlockConfig&>(*this).GetElementInfo(type));
}
