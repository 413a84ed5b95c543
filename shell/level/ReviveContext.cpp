/*
 * Moves one kind of revive along its factor lists and turns the place reached into a price factor
 * or an advert offer. The constructor restores the place from the cache; UseAd, UseMoney and
 * CloseWindow then move it through the Advance helpers. A factor of 0 marks an advert step, and
 * while an advert is on offer the factor is 1 and payments and declines are ignored. List 3
 * overrides lists 1 and 2 while it is in force, their place being held in separate fields.
 */
#include "shell/level/ReviveContext.h"

#include "services/UserData.h"

#include <algorithm>
#include <utility>

ReviveContext::ReviveContext(ReviveData data, const ReviveCacheData* cache) : mReviveData(std::move(data))
{
    if (cache != nullptr) {
        DiscType = static_cast<DiscountType>(cache->DiscType);
        DiscIdx = cache->DiscIdx;
        CloseCount = cache->CloseCount;
        DiscExType = static_cast<DiscountType>(cache->DiscExType);
        DiscExIdx = cache->DiscExIdx;
        CloseExCount = cache->CloseExCount;
        mAdCount = cache->AdCount > 0 ? 1 : 0;
    } else {
        // A new day starts with an advert revive on offer.
        mAdCount = 1;
    }
    // Validate may change DiscType, which picks the list CalcDiscount reads, so it has to run
    // first.
    Validate();
    CalcDiscount();
}

bool ReviveContext::Enable() const { return mReviveData.UnlockStage < UserData::PlayLevel(); }

int ReviveContext::ValidAdCount() const { return std::clamp(mAdCount, 0, DefaultAdCount); }

bool ReviveContext::Inside(const std::vector<float>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size());
}

bool ReviveContext::CoinsAboveBalance() const { return UserData::m_nCoin() >= mReviveData.DiamondBalance; }

void ReviveContext::OfferAd() { mAdCount = std::min(mAdCount + 1, DefaultAdCount); }

// Fits a restored place to the lists the model has now. List 2 is kept only if it has entries and
// is not a starting point: without a usable place the walk begins at list 1, or at Default if list
// 1 is empty. An index past the end is left alone, as that is a legal resting place.
void ReviveContext::Validate()
{
    const bool list1 = !mReviveData.DiscountInfo1.empty();
    const bool list2 = !mReviveData.DiscountInfo2.empty();
    if (DiscType == DiscountType::Discount1) {
        if (!list1) {
            DiscType = DiscountType::Default;
            DiscIdx = 0;
        }
    } else if (!(DiscType == DiscountType::Discount2 && list2)) {
        DiscType = list1 ? DiscountType::Discount1 : DiscountType::Default;
        DiscIdx = 0;
    }
    if (DiscExType != DiscountType::Discount3) {
        DiscExType = DiscountType::Default;
        DiscExIdx = 0;
    }
}

void ReviveContext::CalcDiscount()
{
    m_Discount = 1.0f;
    if (mAdCount > 0) {
        return;
    }
    const std::vector<float>* list = nullptr;
    int index = DiscIdx;
    if (DiscExType == DiscountType::Discount3) {
        list = &mReviveData.DiscountInfo3;
        index = DiscExIdx;
    } else if (DiscType == DiscountType::Discount1) {
        list = &mReviveData.DiscountInfo1;
    } else if (DiscType == DiscountType::Discount2) {
        list = &mReviveData.DiscountInfo2;
    }
    // The factor stays 1 for an index off the list or an entry that is not positive. With list 1
    // as 0.6,0.8, DiscIdx 1 gives 0.8 and DiscIdx 2 gives 1.
    if (list != nullptr && Inside(*list, index) && (*list)[static_cast<std::size_t>(index)] > 0.0f) {
        m_Discount = (*list)[static_cast<std::size_t>(index)];
    }
}

// With list 1 as 0,0.6 and a player under the balance, index 0 leads to 0.6, then to 2, the end,
// where the price is full. One more step makes it 3, past the end, and moves on to list 2.
void ReviveContext::AdvanceList1()
{
    if (DiscType != DiscountType::Discount1) {
        return;
    }
    ++DiscIdx;
    // A player holding the balance walks list 1 without its advert steps and never reaches list 2.
    if (CoinsAboveBalance()) {
        return;
    }
    const std::vector<float>& list = mReviveData.DiscountInfo1;
    const int length = static_cast<int>(list.size());
    if (DiscIdx < length) {
        if (list[static_cast<std::size_t>(DiscIdx)] == 0.0f) {
            OfferAd();
        }
    } else if (DiscIdx > length && length > 0) {
        DiscType = DiscountType::Discount2;
        DiscIdx = 0;
        if (list.front() == 0.0f) {
            OfferAd();
        }
    }
}

void ReviveContext::AdvanceList2()
{
    if (DiscType != DiscountType::Discount2) {
        return;
    }
    ++DiscIdx;
    const std::vector<float>& list = mReviveData.DiscountInfo2;
    const int length = static_cast<int>(list.size());
    if (DiscIdx < length) {
        if (list[static_cast<std::size_t>(DiscIdx)] == 0.0f) {
            OfferAd();
        }
    } else if (DiscIdx > length) {
        // List 2 has no successor, so a step past its end restarts it, except for a player holding
        // the balance, who stays beyond the end at factor 1.
        if (CoinsAboveBalance()) {
            return;
        }
        DiscIdx = 0;
        if (!list.empty() && list.front() == 0.0f) {
            OfferAd();
        }
    }
}

void ReviveContext::AdvanceExtra()
{
    if (DiscExType != DiscountType::Discount3) {
        return;
    }
    ++DiscExIdx;
    const std::vector<float>& list = mReviveData.DiscountInfo3;
    if (Inside(list, DiscExIdx)) {
        if (list[static_cast<std::size_t>(DiscExIdx)] == 0.0f) {
            OfferAd();
        }
    } else {
        // Pricing returns to the place in DiscIdx, and a new run of declines is needed before list
        // 3 comes back.
        DiscExType = DiscountType::Default;
        DiscExIdx = 0;
        CloseCount = 0;
    }
}

void ReviveContext::UseAd()
{
    if (mAdCount <= 0) {
        return;
    }
    // Spent before the advance because OfferAd stops at 1: offering first would lose the second of
    // two adverts in a row.
    mAdCount = std::min(std::max(mAdCount - 1, 0), DefaultAdCount);
    CloseCount = 0;
    CloseExCount = 0;
    // An advert uses up only a 0 entry. On a new day with list 1 starting at 0.6, the advert
    // leaves that 0.6 still to be bought.
    auto entryIsZero = [](const std::vector<float>& list, int index) {
        return Inside(list, index) && list[static_cast<std::size_t>(index)] == 0.0f;
    };
    if (DiscExType == DiscountType::Discount3) {
        if (entryIsZero(mReviveData.DiscountInfo3, DiscExIdx)) {
            AdvanceExtra();
        }
    } else if (DiscType == DiscountType::Discount2) {
        if (entryIsZero(mReviveData.DiscountInfo2, DiscIdx)) {
            AdvanceList2();
        }
    } else if (DiscType == DiscountType::Discount1) {
        if (entryIsZero(mReviveData.DiscountInfo1, DiscIdx)) {
            AdvanceList1();
        }
    }
    CalcDiscount();
}

void ReviveContext::UseMoney()
{
    if (mAdCount > 0) {
        return;
    }
    CloseCount = 0;
    CloseExCount = 0;
    // At the end of list 1 or 2 a payment no longer moves the place; from there only declines do,
    // in CloseWindow.
    if (DiscExType == DiscountType::Discount3) {
        AdvanceExtra();
    } else if (DiscType == DiscountType::Discount1 && Inside(mReviveData.DiscountInfo1, DiscIdx)) {
        AdvanceList1();
    } else if (DiscType == DiscountType::Discount2 && Inside(mReviveData.DiscountInfo2, DiscIdx)) {
        AdvanceList2();
    }
    CalcDiscount();
}

void ReviveContext::CloseWindow()
{
    if (mAdCount > 0) {
        return;
    }
    const bool second = DiscType == DiscountType::Discount2;
    const std::vector<float>& inForce = second ? mReviveData.DiscountInfo2 : mReviveData.DiscountInfo1;
    if (DiscIdx >= static_cast<int>(inForce.size())) {
        ++CloseExCount;
        if (CloseExCount >= mReviveData.MaxReviveNum) {
            if (second) {
                AdvanceList2();
            } else {
                AdvanceList1();
            }
        }
    }
    // The advance above may have just offered an advert, which goes before list 3.
    if (!mReviveData.DiscountInfo3.empty() && !mReviveData.IsPurchaseType && mAdCount <= 0) {
        ++CloseCount;
        // Equality starts list 3 once per run of declines: with MaxReviveNum 3 the third starts it
        // and the fourth leaves DiscExIdx alone.
        if (CloseCount == mReviveData.MaxReviveNum) {
            DiscExType = DiscountType::Discount3;
            DiscExIdx = 0;
            if (mReviveData.DiscountInfo3.front() == 0.0f) {
                OfferAd();
            }
            CalcDiscount();
        }
    }
}

ReviveCacheData ReviveContext::ToCache() const
{
    ReviveCacheData data;
    data.DiscType = static_cast<std::int32_t>(DiscType);
    data.DiscIdx = DiscIdx;
    data.CloseCount = CloseCount;
    data.DiscExType = static_cast<std::int32_t>(DiscExType);
    data.DiscExIdx = DiscExIdx;
    data.CloseExCount = CloseExCount;
    data.AdCount = mAdCount;
    return data;
}
