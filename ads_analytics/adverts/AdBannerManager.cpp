/*
 * Resolves the banner unit, asks for a header bid, and creates the mediation banner only when that
 * request has answered. The unit must be settled before RequestBanner, because the answer handlers
 * and the later show and hide calls all use it. Load events then drive m_IsLoadSucBanner, which
 * decides whether ShowBanner does anything.
 */
#include "ads_analytics/adverts/AdBannerManager.h"

#include "services/AppConfig.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/Sdks.h"

namespace {

engine::sdk::AdMediation& Mediation() { return engine::sdk::Sdks::Current().GetAdMediation(); }

constexpr int kBidWidth = 320;
constexpr int kBidHeight = 50;

} // namespace

std::string AdBannerManager::DefaultBannerUnit()
{
    const std::optional<std::string> text = engine::Resources::LoadText(kConfigPath);
    // A missing file, text that does not parse, an absent member and a non-string value all end in
    // the same warning and an empty result.
    const std::optional<engine::Json> config = text ? engine::TryParseJson(*text) : std::nullopt;
    const engine::Json* unit = config ? engine::FindMember(*config, "DefaultBannerUnit") : nullptr;
    if (unit == nullptr || !unit->is_string()) {
        engine::Log::Warning(std::string("AdBannerManager: ") + kConfigPath + " names no \"DefaultBannerUnit\"");
        return "";
    }
    return unit->get<std::string>();
}

void AdBannerManager::Init(OnBannerLoad loaded)
{
    Loaded = std::move(loaded);
    bannerAdUnitId = AppConfig::BannerId();
    amazonBannerSlotId = AppConfig::AmazonBannerId();
    if (bannerAdUnitId.empty()) {
        bannerAdUnitId = DefaultBannerUnit();
    }
    RequestBanner();
    Mediation().SetBannerBackgroundColor(bannerAdUnitId, engine::Color(1, 1, 1, 0));
    using engine::sdk::AdError;
    using engine::sdk::AdInfo;
    engine::sdk::AdEvents& events = Mediation().Banner();
    m_Subscriptions.emplace_back(events.Loaded.Subscribe([this](const std::string&, const AdInfo&) {
        // Set before the callback, so code run by it already sees the banner as loaded.
        m_IsLoadSucBanner = true;
        // The front's load callbacks (none unless it was asked for them).
        if (Loaded) {
            Loaded();
        }
    }));
    // A failed load after a good one clears the flag again, so ShowBanner does nothing until the
    // next successful load.
    m_Subscriptions.emplace_back(
        events.LoadFailed.Subscribe([this](const std::string&, const AdError&) { m_IsLoadSucBanner = false; }));
    // Clicks, revenue, expanding and collapsing change nothing here.
}

void AdBannerManager::RequestBanner()
{
    engine::sdk::HeaderBidding& bidding = engine::sdk::Sdks::Current().GetHeaderBidding();
    const std::int64_t request = bidding.CreateBannerRequest(kBidWidth, kBidHeight, amazonBannerSlotId);
    bannerAdRequest = request;
    // Shared by success and error, so a failed bid still leads to a banner. The parameter is set
    // before the banner is created so that it is in place for it. The id is captured by value: if
    // request 2 was made while 1 was pending, the answer to 1 releases 1 and leaves
    // bannerAdRequest at 2.
    const auto answered = [this, request](const char* key, const engine::Json& value) {
        Mediation().SetBannerLocalExtraParameter(bannerAdUnitId, key, value);
        CreateMaxBannerAd();
        engine::sdk::Sdks::Current().GetHeaderBidding().Release(request);
        if (bannerAdRequest == request) {
            bannerAdRequest.reset();
        }
    };
    bidding.LoadAd(
        request, [answered](const engine::Json& response) { answered("amazon_ad_response", response); },
        [answered](const engine::Json& error) { answered("amazon_ad_error", error); });
}

void AdBannerManager::CreateMaxBannerAd()
{
    Mediation().SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    Mediation().StartBannerAutoRefresh(bannerAdUnitId);
    Mediation().CreateBanner(bannerAdUnitId, AppConfig::BannerPosition());
}

float AdBannerManager::GetHeight() const
{
    return Mediation().GetAdaptiveBannerHeight(static_cast<float>(engine::Screen::Width()));
}

void AdBannerManager::ShowBanner()
{
    if (m_IsLoadSucBanner) {
        Mediation().ShowBanner(bannerAdUnitId);
    }
}

void AdBannerManager::HideBanner() { Mediation().HideBanner(bannerAdUnitId); }
