#pragma once
// The advert mediation SDK: start-up with an "initialised" event, one rewarded and one interstitial
// advert per unit (load, ready, show) with their callbacks, the banner (create, parameters, refresh,
// show, hide) with its callbacks, and the SDK's own debugger screen. The stand-in follows its scripts
// (SdkSettings::mediation, changeable by tests): loads succeed or fail, shows send their events in the
// SDK's order (rewarded: displayed, revenue paid, each reward, hidden; interstitial: displayed, revenue
// paid, hidden; or only display failed), all on the main thread. Every call is recorded; questions
// (ready, banner height) are not. Tests raise events of their own through the event lists.

#include "engine/arch/Event.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/sdk/AdInfo.h"
#include "engine/sdk/SdkSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::sdk {

class SdkRecorder;

/// Why a load or a display failed.
struct AdError {
    int Code = -1;
    std::string Message;
};

/// The reward of a rewarded advert.
struct AdReward {
    std::string Label = "coins";
    int Amount = 1;
};

/// The advert kinds of the SDK.
enum class AdKind { Rewarded, Interstitial, Banner };

/// The callbacks of one advert kind (each with the unit id first). A kind raises only its own:
/// rewards for rewarded adverts, expanded and collapsed for banners.
struct AdEvents {
    Event<const std::string&, const AdInfo&> Loaded;
    Event<const std::string&, const AdError&> LoadFailed;
    Event<const std::string&, const AdInfo&> Displayed;
    Event<const std::string&, const AdError&, const AdInfo&> DisplayFailed;
    Event<const std::string&, const AdInfo&> Clicked;
    Event<const std::string&, const AdInfo&> RevenuePaid;
    Event<const std::string&, const AdInfo&> Hidden;
    Event<const std::string&, const AdReward&, const AdInfo&> ReceivedReward;
    Event<const std::string&, const AdInfo&> Expanded;
    Event<const std::string&, const AdInfo&> Collapsed;
};

/// Advert mediation SDK (scripted recording stand-in by default).
class AdMediation {
public:
    AdMediation(SdkRecorder* recorder, MediationSettings settings);
    virtual ~AdMediation() = default;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    // ----- start-up -----
    virtual void SetSdkKey(const std::string& key);
    virtual void SetUserId(const std::string& id);
    /// Starts the SDK; SdkInitialized follows ("initialiseFrames" later).
    virtual void InitializeSdk();
    virtual bool IsInitialized() const { return m_Initialized; }
    virtual void SetHasUserConsent(bool consent);
    virtual void ShowMediationDebugger();
    Event<>& SdkInitialized() { return m_SdkInitialized; }

    // ----- rewarded and interstitial -----
    virtual void LoadRewardedAd(const std::string& unit);
    virtual bool IsRewardedAdReady(const std::string& unit) const;
    virtual void ShowRewardedAd(const std::string& unit);
    virtual void LoadInterstitial(const std::string& unit);
    virtual bool IsInterstitialReady(const std::string& unit) const;
    virtual void ShowInterstitial(const std::string& unit);

    // ----- banner -----
    virtual void CreateBanner(const std::string& unit, int position);
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    virtual void SetBannerLocalExtraParameter(const std::string& unit, const std::string& key, const Json& value);
    virtual void StartBannerAutoRefresh(const std::string& unit);
    virtual void SetBannerBackgroundColor(const std::string& unit, const Color& color);
    virtual void ShowBanner(const std::string& unit);
    virtual void HideBanner(const std::string& unit);
    /// The adaptive banner height for a screen width.
    virtual float GetAdaptiveBannerHeight(float width) const;

    /// The callbacks of a kind.
    AdEvents& Events(AdKind kind);
    AdEvents& Rewarded() { return Events(AdKind::Rewarded); }
    AdEvents& Interstitial() { return Events(AdKind::Interstitial); }
    AdEvents& Banner() { return Events(AdKind::Banner); }

    // ----- the stand-in's controls (tests) -----
    /// The script of rewarded or interstitial adverts; changes apply to the next load or show (each
    /// failed load spends one of its loadFailures).
    AdScript& Script(AdKind kind);
    MediationSettings& Settings() { return m_Settings; }
    /// The information record the stand-in sends for an advert of the kind and unit.
    AdInfo InfoFor(AdKind kind, const std::string& unit) const;
    /// Marks the unit's advert ready (or not) without a load.
    void SetReady(AdKind kind, const std::string& unit, bool ready);

protected:
    void Record(const char* call, Json args) const;

private:
    void Load(AdKind kind, const std::string& unit, const char* call);
    void Show(AdKind kind, const std::string& unit, const char* call);
    void Later(int frames, std::function<void()> action);

    SdkRecorder* m_Recorder;
    MediationSettings m_Settings;
    bool m_Initialized = false;
    Event<> m_SdkInitialized;
    AdEvents m_Rewarded;
    AdEvents m_Interstitial;
    AdEvents m_Banner;
    /// Units with an advert ready, by kind.
    std::map<std::pair<AdKind, std::string>, bool> m_Ready;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
