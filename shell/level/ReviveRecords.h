#pragma once
// The records of the revive pricing: the table's models, the parsed model, the answer to the lose
// panel and the daily cache.

#include <cstdint>
#include <string>
#include <vector>

/// Kinds of revive.
enum class ReviveType : std::int32_t { Time = 0, Slot = 1 };

/// Which factor list is in force.
enum class DiscountType : std::int32_t { Default = 0, Discount1 = 1, Discount2 = 2, Discount3 = 3, Last = 4 };

/// One model of the revive table as written.
struct ReviveModel {
    std::int32_t type = 0;
    std::string discountInfo1;
    std::string discountInfo2;
    std::string discountInfo3;
    std::int32_t diamondBalance = 0;
    std::int32_t maxReviveNum = 0;
    std::int32_t unlockStage = 0;
};

template <class A>
void JsonFields(A& a, ReviveModel& r)
{
    a("type", r.type)("discountInfo1", r.discountInfo1)("discountInfo2", r.discountInfo2)("discountInfo3",
                                                                                          r.discountInfo3)(
        "diamondBalance", r.diamondBalance)("maxReviveNum", r.maxReviveNum)("unlockStage", r.unlockStage);
}

/// The model in force, with its factor lists parsed.
struct ReviveData {
    std::int32_t Type = 0;
    bool IsPurchaseType = false;
    std::vector<float> DiscountInfo1;
    std::vector<float> DiscountInfo2;
    std::vector<float> DiscountInfo3;
    std::int32_t DiamondBalance = 0;
    std::int32_t MaxReviveNum = 0;
    std::int32_t UnlockStage = 0;

    /// A factor list: numbers separated by ","; empty entries dropped, one that does not read is 0.
    static std::vector<float> ParseFactors(const std::string& text);
    static ReviveData From(const ReviveModel& model, bool purchaseModel);
};

/// Per kind: a level and the advert revives of one run at or below it and above it.
struct ReviveInfoExtra {
    std::int32_t timeLv = 0;
    std::int32_t timeAd1 = 0;
    std::int32_t timeAd2 = 0;
    std::int32_t slotLv = 0;
    std::int32_t slotAd1 = 0;
    std::int32_t slotAd2 = 0;
};

template <class A>
void JsonFields(A& a, ReviveInfoExtra& r)
{
    a("timeLv", r.timeLv)("timeAd1", r.timeAd1)("timeAd2", r.timeAd2)("slotLv", r.slotLv)("slotAd1", r.slotAd1)(
        "slotAd2", r.slotAd2);
}

/// What the lose panel is told about one kind.
struct ReviveInfo {
    bool Enable = false;
    bool HasAd = false;
    float Discount = 1.0f;

    /// "HasAd:{0},Discount:{1:F2}" with HasAd as 1 or 0.
    std::string ToString() const;
};

/// One kind's ladder position in the daily cache.
struct ReviveCacheData {
    std::int32_t DiscType = 0;
    std::int32_t DiscIdx = 0;
    std::int32_t CloseCount = 0;
    std::int32_t DiscExType = 0;
    std::int32_t DiscExIdx = 0;
    std::int32_t CloseExCount = 0;
    std::int32_t AdCount = 0;
};

template <class A>
void JsonFields(A& a, ReviveCacheData& r)
{
    a("DiscType", r.DiscType)("DiscIdx", r.DiscIdx)("CloseCount", r.CloseCount)("DiscExType", r.DiscExType)(
        "DiscExIdx", r.DiscExIdx)("CloseExCount", r.CloseExCount)("AdCount", r.AdCount);
}
