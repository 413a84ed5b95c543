#pragma once
// One product of the shops ("Configs/ShopModel").

#include "engine/json/JsonRecord.h"
#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

/// A shop entry.
struct ShopModel {
    /// Entry id the shops look entries up by.
    std::int32_t ID = 0;
    /// Kind of entry; 2 marks the remove-ads product, 5 removes adverts and grants its rewards.
    std::int32_t Type = 0;
    std::string GoogleItemId;
    std::string AppleItemId;
    std::string Price;
    /// Discount badge text; empty means no badge.
    std::string Discount;
    std::string PackDes;
    /// Language-table key of the description.
    std::string DesKey;
    std::string CoinImg;
    /// Seconds the offer stays on sale after it is first shown; above 0 marks a limited pack.
    std::int32_t LimitedTime = 0;
    /// Purchase limit; 0 or less is unlimited.
    std::int32_t BuyTime = 0;
    /// "3:10#5:1": id and count by ":", pairs by "#".
    std::string RewardType;
    /// Language-table key of the discount badge text.
    std::string DiscountDesc;

    /// The store product id (GoogleItemId).
    const std::string& ProductId() const { return GoogleItemId; }
    bool bIsEndlessBuy() const { return BuyTime <= 0; }
    bool bIsStarPack() const { return LimitedTime > 0 || BuyTime > 0; }
    /// Item id to count from RewardType.
    FlatTextMap<std::int32_t, std::int32_t> GetRewardDict() const;
    /// Binds the node's language text to DesKey when the language table has it, else shows PackDes
    /// when it is not empty. Nothing for a null node.
    void SetDes(engine::GameObject* txtTran) const;
    /// Shows the badge node exactly when Discount is not empty, with Discount (or the DiscountDesc
    /// language text) in its child "Txt1"; its child "Txt2" is always hidden. Nothing for a null node.
    void InitItemDiscount(engine::GameObject* discount) const;
};

template <class A>
void JsonFields(A& a, ShopModel& r)
{
    a("ID", r.ID)("Type", r.Type)("GoogleItemId", r.GoogleItemId)("AppleItemId", r.AppleItemId)("Price", r.Price);
    a("Discount", r.Discount)("PackDes", r.PackDes)("DesKey", r.DesKey)("CoinImg", r.CoinImg);
    a("LimitedTime", r.LimitedTime)("BuyTime", r.BuyTime)("RewardType", r.RewardType)("DiscountDesc", r.DiscountDesc);
}
