#pragma once
// The bridge to the income tracker: it configures the tracker once the start-up allows it, and
// passes advert impressions, purchases, custom level events and the channel confirmation to it,
// swallowing any failure. Advert, level and channel reports are dropped until the tracker has been
// configured; purchases always go.

#include "ads_analytics/AdReporterModel.h"
#include "ads_analytics/reporting/CinderwellRecords.h"

#include <string>

class AdReportUtil {
public:
    AdReportUtil() = delete;

    /// True once InitCinderTrack configured the tracker.
    static inline bool isInitGift = false;

    /// A rewarded advert was started: the analytics events, and a business video report when asked.
    static void ShowVideoEvent(const std::string& places, bool isReport);
    /// An interstitial was started: the analytics events, and a business interstitial report when asked.
    static void ShowInterstitialEvent(const std::string& places, bool isReport);
    /// The analytics event, then a business advert record of it.
    static void LogEventTotal(const std::string& eventName, const std::string& key);
    /// An advert impression to the tracker (once configured).
    static void ReportAdEvent(CinderwellNetwork::CinderAdEventNameEnum kind, const AdReporterModel& ad,
                              const std::string& place);
    static void ReportRewardGift(const AdReporterModel& ad, const std::string& place);
    static void ReportInterstitalGift(const AdReporterModel& ad, const std::string& place);
    /// A completed purchase to the tracker, configured or not.
    static void ReportIap(double price, const std::string& productName, const std::string& currency,
                          const std::string& productId, const std::string& orderId, const std::string& isValid);
    /// A custom level event to the tracker (once configured).
    static void ReportLevel(const std::string& eventName, const std::string& labels);
    /// The channel confirmation to the tracker (once configured).
    static void ReportAppsFlyer();
    static void ReportSubscription() {}
    static void ReportCustomEvent(const std::string&, const std::string&, const std::string&) {}

    /// Configures the tracker from the app's identity, then its first-launch and launch records, and
    /// the channel confirmation when attribution data is stored. Fails (logged) without the asset.
    static void InitCinderTrack();
    /// The identity the tracker is configured with.
    static CinderwellNetwork::CinderwellConfigModel BuildConfigModel();
};
