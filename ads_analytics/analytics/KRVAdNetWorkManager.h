#pragma once
// The ad-value bucket: advert revenue and views accumulate, the player is classed into a bucket
// number from 17 to 63 that never goes down, and during the first 24 hours after the install every
// impression reports the bucket to the income tracker ("ad_network").

#include "foundation/tools/Singleton.h"

#include <cstdint>

class KRVAdNetWorkManager : public Kestrel::Tools::Singleton<KRVAdNetWorkManager> {
public:
    static constexpr const char* Str_WatchADTimes = "adn_watch_tim";
    static constexpr const char* Str_Purchase = "adn_purcha";
    static constexpr const char* Str_ReportNumber = "adn_report_nu";
    static constexpr const char* Str_Ad_Val = "adn_ad_var";

    /// Loads the four values (a missing key keeps the current value).
    void Init();
    /// The player made a store purchase.
    void SetPurchase();
    /// A displayed advert's revenue (nothing for revenue not above 0).
    void ReportAdsPrice(double revenue);
    /// Raises the bucket from the totals and reports it on the install day; the computed number.
    std::int32_t GetReportNumber();
    /// Less than 24 hours since the install.
    bool CheckCanReport() const;
    /// The step of the accumulated revenue in cents.
    std::int32_t calcuatorNumber() const;
    /// Writes the four values, then the store to disk.
    void SaveFile() const;

    std::int32_t m_Watch_AD_Time = 0;
    std::int32_t m_purchase = 0;
    std::int32_t m_ReportNumber = 0;
    float m_Ad_Val = 0.0f;

    /// Back to the state of a new process.
    void ResetForNewRun();

private:
    friend class Kestrel::Tools::Singleton<KRVAdNetWorkManager>;
    KRVAdNetWorkManager() = default;
};
