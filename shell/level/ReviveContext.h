#pragma once
// ReviveContext: one kind's walk along the ladder of price factors of its revive model.

#include "shell/level/ReviveRecords.h"

#include <vector>

/// The ladder position of one kind of revive and the factor it gives.
class ReviveContext {
public:
    /// From the model in force and the kind's cache entry (null: none, so an advert revive is on offer).
    ReviveContext(ReviveData data, const ReviveCacheData* cache);

    static constexpr int DefaultAdCount = 1;

    /// A model is present and its unlock level is below the level played.
    bool Enable() const;
    bool HasAd() const { return mAdCount > 0; }
    float Discount() const { return m_Discount; }
    int ValidAdCount() const;

    /// The player watched (asked for) an advert revive.
    void UseAd();
    /// The player paid coins for a revive.
    void UseMoney();
    /// The player declined the revive.
    void CloseWindow();

    /// The position as the cache keeps it.
    ReviveCacheData ToCache() const;
    const ReviveData& Data() const { return mReviveData; }

private:
    void Validate();
    void CalcDiscount();
    void OfferAd();
    void AdvanceList1();
    void AdvanceList2();
    void AdvanceExtra();
    bool CoinsAboveBalance() const;
    static bool Inside(const std::vector<float>& list, int index);

    ReviveData mReviveData;
    int mAdCount = 0;
    DiscountType DiscType = DiscountType::Default;
    int DiscIdx = 0;
    int CloseCount = 0;
    DiscountType DiscExType = DiscountType::Default;
    int DiscExIdx = 0;
    int CloseExCount = 0;
    float m_Discount = 1.0f;
};
