/*
 * Fans game events out to the analytics loggers, the business-event queue and the income tracker.
 * The Show methods and LogEventTotal go to the first two directly, while the tracker calls run
 * inside Wrapped, which turns an exception into a logged warning. InitCinderTrack has to run first
 * for most tracker reports, because they return early while the shared isInitGift flag is false,
 * and what they drop is not kept for later.
 */
#include "ads_analytics/reporting/AdReportUtil.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/ThirdReporter.h"
#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "ads_analytics/reporting/CinderwellTrack.h"
#include "services/AppInfo.h"
#include "services/AppsFlyerManager.h"
#include "services/CommonDataManager.h"
#include "services/GameService.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/Sdks.h"

#include <exception>

using CinderwellNetwork::CinderAdEventNameEnum;
using CinderwellNetwork::CinderwellTrack;

namespace {

// Any failure of the tracker stays here: the reports never stop the game.
template <class Call>
void Wrapped(const char* what, Call&& call)
{
    // The call runs here, before Wrapped returns, which is why callers can pass lambdas that
    // capture their arguments by reference.
    try {
        call();
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[AdReportUtil] ") + what + " failed: " + error.what());
    } catch (...) {
        engine::Log::Warning(std::string("[AdReportUtil] ") + what + " failed");
    }
}

} // namespace

void AdReportUtil::ShowVideoEvent(const std::string& places, bool isReport)
{
    // The analytics report goes out whatever isReport says; the flag only decides on the business
    // record.
    corvane::ThirdReporter::ReportWatchAd(places);
    if (isReport) {
        // Type 0 makes ReportAD use the action "VideoAD"; the interstitial method below passes 1
        // for "InterstitialAds".
        BussinessEventTrack::Instance().ReportAD(0, places);
    }
}

void AdReportUtil::ShowInterstitialEvent(const std::string& places, bool isReport)
{
    corvane::ThirdReporter::ReportWatchInterstitialAds();
    if (isReport) {
        BussinessEventTrack::Instance().ReportAD(1, places);
    }
}

void AdReportUtil::LogEventTotal(const std::string& eventName, const std::string& key)
{
    EventLogger::Instance().LogEventTotal(eventName, key);
    BussinessNetwork::ADReportModel record;
    // The event name travels as the action and the key as the channel; Report fills in the
    // identity fields itself.
    record.action = eventName;
    record.channel = key;
    BussinessEventTrack::Instance().Report(record);
}

void AdReportUtil::ReportAdEvent(CinderAdEventNameEnum kind, const AdReporterModel& ad, const std::string& place)
{
    if (!isInitGift) {
        return;
    }
    Wrapped("ReportAdEvent", [&] { CinderwellTrack::Instance().TrackAdEvent(kind, ad.AdId, place, ad.Ecpm); });
}

void AdReportUtil::ReportRewardGift(const AdReporterModel& ad, const std::string& place)
{
    ReportAdEvent(CinderAdEventNameEnum::video_imp, ad, place);
}

void AdReportUtil::ReportInterstitalGift(const AdReporterModel& ad, const std::string& place)
{
    ReportAdEvent(CinderAdEventNameEnum::interstitial_imp, ad, place);
}

void AdReportUtil::ReportIap(double price, const std::string& productName, const std::string& currency,
                             const std::string& productId, const std::string& orderId, const std::string& isValid)
{
    // There is no isInitGift check here, unlike the other tracker reports, so a purchase made
    // before InitCinderTrack is still handed over.
    Wrapped("ReportIap", [&] {
        CinderwellTrack::Instance().TrackIAPEvent(price, currency, productName, productId, orderId, isValid);
    });
}

void AdReportUtil::ReportLevel(const std::string& eventName, const std::string& labels)
{
    if (!isInitGift) {
        return;
    }
    Wrapped("ReportLevel", [&] { CinderwellTrack::Instance().TrackCustomEvent(eventName, labels); });
}

void AdReportUtil::ReportAppsFlyer()
{
    if (!isInitGift) {
        return;
    }
    Wrapped("ReportAppsFlyer", [] { CinderwellTrack::Instance().TrackChannelConfirmEvent(); });
}

CinderwellNetwork::CinderwellConfigModel AdReportUtil::BuildConfigModel()
{
    CommonDataManager& common = CommonDataManager::Instance();
    CinderwellNetwork::CinderwellConfigModel model;
    model.app_name = GameService::Instance().GetGameName();
    model.app_version = AppInfo::versionName();
    model.user_id = common.UserID();
    const std::string country = common.UserCountry();
    // The stored country wins; the device's own code is used only when that is empty, and an empty
    // text stands in when the device has none.
    model.country_code = !country.empty() ? country : DeviceFunction::CountryCode().value_or("");
    model.bundle_id = AppInfo::bundleId();
    model.android_id = DeviceFunction::DeviceId();
    model.gaid = DeviceFunction::AdvertiseId();
    model.idfa = engine::Device::UniqueIdentifier();
    model.idfv = engine::sdk::Sdks::Current().GetAttribution().GetInstallId();
    model.appsflyer = common.AppflyerInfo();
    model.media_source = AppsFlyerManager::Instance().UserCategory();
    model.in_debug_mode = true;
    return model;
}

void AdReportUtil::InitCinderTrack()
{
    // Without the asset the method leaves before touching isInitGift, so the gated reports stay
    // off.
    if (!engine::Resources::Exists(CinderwellNetwork::CinderwellConfig::kPath)) {
        engine::Log::Error("NetworkConfig 设置不存在");
        return;
    }
    const CinderwellNetwork::CinderwellConfigModel model = BuildConfigModel();
    // This must come before ReportAppsFlyer below, which would otherwise return without sending.
    isInitGift = true;
    // One wrapper covers all three calls, so their order matters: if Config throws, neither launch
    // record is attempted.
    Wrapped("InitCinderTrack", [&] {
        CinderwellTrack& tracker = CinderwellTrack::Instance();
        tracker.Config(model);
        tracker.TrackFirstLaunchEvent();
        tracker.TrackLaunchEvent();
    });
    engine::Log::Warning("AdReportUtil appsflyer: " + model.appsflyer);
    // The confirmation is sent at start-up only if attribution text was already stored when the
    // model was built.
    if (!model.appsflyer.empty()) {
        ReportAppsFlyer();
    }
}
