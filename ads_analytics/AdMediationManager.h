#pragma once
// The advert front: the one object through which the game uses adverts. It starts the rewarded and
// interstitial loaders (components on its own object) and the banner, answers whether an advert can
// be shown, shows one for a placement text with a result callback, keeps the banner's wanted state,
// and turns every impression and paid revenue into the analytics, attribution, income and business
// reports.
//
// Results: every show request stores its callback in the pending slot, replacing the last one, but an
// answer goes to the request whose advert produced it, and only once. A rewarded request that was
// accepted owns the rewards from its advert's display until the next accepted request's advert
// displays; its first reward reaches its callback (also one that comes after the advert closed),
// later ones are logged and dropped. Interstitial requests hear the first "displayed" or "failed to
// display" after them, oldest first. A refused request hears nothing, since no advert of its own was
// shown. Callbacks and reports that throw are contained and sent to the crash reporter.

#include "ads_analytics/AdReporterModel.h"
#include "ads_analytics/adverts/AdBannerManager.h"
#include "ads_analytics/adverts/AdResult.h"

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AdInfo.h"
#include "foundation/tools/MonoSingleton.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::Mediation {
class RewardAdsManager;
class InterstitialAdsManager;
} // namespace corvane::Mediation

/// Runs once when a rewarded show ends: whether its reward came.
using RewardShowEnded = std::function<void(bool rewarded)>;

/// Front of the advert mediation SDK (scene-object singleton kept across scene loads).
class AdMediationManager : public Kestrel::Tools::MonoSingleton<AdMediationManager> {
public:
    /// Once: adds both loaders to this object, creates the banner, subscribes the revenue handlers and
    /// starts the loaders and the banner.
    void Init();
    bool IsInited() const { return isInited; }

    /// Initialised and a rewarded advert is ready.
    bool IsCanShow() const;
    /// Initialised and an interstitial is ready.
    bool CanShowInterstital() const;
    /// Stores callback as the pending one; when a rewarded advert is ready, shows it and returns
    /// true. The callback hears AD_SUCCESS once, when the reward is earned.
    bool ShowVideo(AdResultHandle callback, const std::string& places);
    /// The same; showEnded also hears once, when the accepted request's advert is hidden or fails to
    /// display, whether that advert's reward came before (a later reward still reaches callback).
    bool ShowVideo(AdResultHandle callback, const std::string& places, RewardShowEnded showEnded);
    /// The same for an interstitial; the callback hears once: AD_Interstitial_SUCCESS (displayed) or
    /// AD_Interstitial_Display_Failed.
    bool ShowInterstitial(AdResultHandle callback, const std::string& places);
    /// Whether a callback has been stored by a show request.
    bool HasPendingCallback() const { return static_cast<bool>(action); }

    /// A banner exists and has loaded.
    bool IsCanShowBanner() const;
    /// Whether the banner is meant to be on screen: follows the last ShowBanner or HideBanner.
    bool CurrentIsShowBanner() const { return m_IsRealShowBanner; }
    bool IsRealShowBanner() const { return m_IsRealShowBanner; }
    /// Shows the banner when it has loaded; otherwise nothing.
    void ShowBanner();
    /// Hides the banner (once it exists, loaded or not); from names the caller and is not used.
    void HideBanner(const std::string& from);
    /// The SDK's adaptive banner height for the full screen width.
    float GetBannerHeight() const;
    /// Adds a load callback that marks the banner wanted and hides it.
    void InitBannerLoadEvent();
    /// Runs the banner's load callbacks (the banner calls it when it has loaded).
    void RunBannerLoadCallbacks();

    /// Platform messages of the mediation SDK: to both loaders, which ignore them.
    void OnAppLovinEventReceived(const std::string& text);

    /// A displayed rewarded advert, from its loader.
    void ReportVideo(const std::string& network, const std::string& placement, double revenue);
    /// A displayed interstitial, from its loader.
    void ReportInter(const std::string& network, const std::string& placement, double revenue);
    void OnVideoReport(const AdReporterModel& model, const std::string& places);
    void OnInterstitialReport(const AdReporterModel& model, const std::string& places);
    /// Revenue paid by the SDK (not positive: 0) to the attribution reports.
    void OnAdVideoPaidEvent(const std::string& unitId, const engine::sdk::AdInfo& info);
    void OnAdInterPaidEvent(const std::string& unitId, const engine::sdk::AdInfo& info);

    corvane::Mediation::RewardAdsManager* RewardLoader() const;
    corvane::Mediation::InterstitialAdsManager* InterstitialLoader() const;
    AdBannerManager* BannerManager() const { return adBannerManager.get(); }
    /// Accepted requests still waiting for their answer (rewarded: including the displayed one).
    std::size_t WaitingVideoRequests() const;
    std::size_t WaitingInterstitialRequests() const { return m_InterstitialWaiting.size(); }

    ~AdMediationManager() override;

protected:
    /// Adds the main-thread action queue to this object.
    void Start() override;

private:
    /// One accepted show request.
    struct Request {
        AdResultHandle callback;
        bool answered = false;
        RewardShowEnded showEnded;
    };
    /// Tells a request's show-ended listener (once), containing what it throws.
    static void EndShow(Request& request, bool rewarded);

    void ShowVideoResult(AdResult result, const std::string& networkName, const std::string& placementId,
                         const std::string& places, double revenue);
    void ShowInterstitialResult(AdResult result, const std::string& networkName, const std::string& placementId,
                                const std::string& places, double revenue);
    /// Calls a request's callback, containing what it throws.
    static void Answer(const AdResultHandle& callback, AdResult result, const std::string& networkName,
                       const std::string& placementId, const std::string& places);
    /// Runs a report, containing what it throws.
    template <class Report>
    static void Contained(Report&& report);

    engine::Ref<corvane::Mediation::RewardAdsManager> mReward;
    engine::Ref<corvane::Mediation::InterstitialAdsManager> m_InterstitialAds;
    AdResultHandle action;
    std::vector<OnBannerLoad> onBannerLoad;
    std::unique_ptr<AdBannerManager> adBannerManager;
    bool m_IsRealShowBanner = false;
    bool isInited = false;
    /// Accepted rewarded requests whose advert has not displayed yet.
    std::deque<Request> m_VideoWaiting;
    /// The request of the rewarded advert displayed last.
    std::optional<Request> m_VideoOwner;
    /// Accepted interstitial requests not yet answered, oldest first.
    std::deque<Request> m_InterstitialWaiting;
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};
