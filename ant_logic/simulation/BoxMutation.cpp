/*
 * Formats a swap as one line of text, with the zero-based depths shown counted from 1.
 */
#include "ant_logic/simulation/BoxMutation.h"

#include "ant_logic/game/CompositeFormat.h"

std::string BoxMutation::Describe() const
{
    return AntLogic::Format("col{0} 第{1}盒(色{2}·{3}蚁) ↔ col{4} 第{5}盒(色{6}·{7}蚁)", ColA, DepthA + 1, ColorA,
                            AntCountA, ColB, DepthB + 1, ColorB, AntCountB);
}
