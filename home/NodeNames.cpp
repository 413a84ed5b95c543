/*
 * Builds the list of red-dot node paths on the first call and returns that same vector from then
 * on.
 */
#include "home/NodeNames.h"

const std::vector<std::string>& NodeNames::NodeList()
{
    static const std::vector<std::string> list{Root,      RemoveAd,    Sale,         WinningRoad,
                                               Star,      GoldReserve, Turntable,    CollectTask,
                                               GroupRank, BattlePass,  PurchaseGift, ActFreeCoin};
    return list;
}
