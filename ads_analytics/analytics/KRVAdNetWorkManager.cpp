/*
 * Sums advert revenue and views, derives a bucket number from them and sends it to the tracker
 * while CheckCanReport allows it. Init must run before the first ReportAdsPrice or SetPurchase,
 * because SaveFile writes all four members and would replace the stored totals with the starting
 * zeros.
 */
#include "ads_analytics/analytics/KRVAdNetWorkManager.h"

#include "ads_analytics/reporting/CinderwellTrack.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"

#include <algorithm>

using engine::PlayerPrefs;

void KRVAdNetWorkManager::ResetForNewRun()
{
    m_Watch_AD_Time = 0;
    m_purchase = 0;
    m_ReportNumber = 0;
    m_Ad_Val = 0.0f;
}

void KRVAdNetWorkManager::Init()
{
    m_Watch_AD_Time = PlayerPrefs::GetInt(Str_WatchADTimes, m_Watch_AD_Time);
    m_purchase = PlayerPrefs::GetInt(Str_Purchase, m_purchase);
    m_ReportNumber = PlayerPrefs::GetInt(Str_ReportNumber, m_ReportNumber);
    m_Ad_Val = PlayerPrefs::GetFloat(Str_Ad_Val, m_Ad_Val);
}

// The bucket is not recalculated here; the purchase takes effect at the next GetReportNumber.
void KRVAdNetWorkManager::SetPurchase()
{
    m_purchase = 1;
    SaveFile();
}

void KRVAdNetWorkManager::SaveFile() const
{
    PlayerPrefs::SetInt(Str_WatchADTimes, m_Watch_AD_Time);
    PlayerPrefs::SetInt(Str_Purchase, m_purchase);
    PlayerPrefs::SetInt(Str_ReportNumber, m_ReportNumber);
    PlayerPrefs::SetFloat(Str_Ad_Val, m_Ad_Val);
    PlayerPrefs::Save();
}

void KRVAdNetWorkManager::ReportAdsPrice(double revenue)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!(revenue > 0.0)) {
        return;
    }
    m_Watch_AD_Time += 1;
    m_Ad_Val += static_cast<float>(revenue);
    SaveFile();
    GetReportNumber();
}

// The limits are exclusive: 7 cents is below 10, the third limit, and gives 3, while exactly 3
// cents gives 2. From 150 cents on the result is 15.
std::int32_t KRVAdNetWorkManager::calcuatorNumber() const
{
    const float cents = m_Ad_Val * 100.0f;
    constexpr float kBelow[] = {3, 6, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 150};
    for (std::size_t i = 0; i < std::size(kBelow); ++i) {
        if (cents < kBelow[i]) {
            return static_cast<std::int32_t>(i) + 1;
        }
    }
    return 15;
}

// Five views worth 0.07 without a purchase give 16 + 3 = 19; a purchase outranks the view count
// and lifts that to 48 + 3 = 51. The stored number changes in memory only, until SaveFile runs.
std::int32_t KRVAdNetWorkManager::GetReportNumber()
{
    const std::int32_t before = m_ReportNumber;
    const std::int32_t base = m_purchase > 0 ? 48 : (m_Watch_AD_Time <= 30 ? 16 : 32);
    const std::int32_t computed = base + calcuatorNumber();
    if (computed > before) {
        m_ReportNumber = std::min(computed, 63);
    }
    if (CheckCanReport()) {
        CinderwellNetwork::CinderwellTrack::Instance().TrackAdNetworkManagerEvent(
            engine::ToString(m_Ad_Val), std::to_string(before), std::to_string(m_ReportNumber), m_Watch_AD_Time);
    }
    return computed;
}

bool KRVAdNetWorkManager::CheckCanReport() const
{
    return DateTools::isSameDay(CommonDataManager::Instance().FirstInstallTime(), DateTools::GetCurrentUTSeconds());
}
