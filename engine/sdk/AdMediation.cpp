/*
 * Plays the mediation SDK from m_Settings: action calls are recorded, and loads, shows and banners
 * answer through the event lists after a scripted number of frames. Load and Show meet in m_Ready,
 * keyed by kind and unit: a successful load sets the flag and a show uses it up. Delayed answers
 * go through Later, which ties them to m_Alive, so they are dropped once this object is gone.
 */
#include "engine/sdk/AdMediation.h"

#include "engine/sdk/FrameDelay.h"
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

namespace {

const char* FormatName(AdKind kind)
{
    // There is no default case, so compilers that check enum switches can point out a new AdKind;
    // the return below covers values outside the enum.
    switch (kind) {
    case AdKind::Rewarded: return "REWARDED";
    case AdKind::Interstitial: return "INTER";
    case AdKind::Banner: return "BANNER";
    }
    return "";
}

std::string ColorText(const Color& color) { return "#" + ColorUtility::ToHtmlStringRGBA(color); }

} // namespace

AdMediation::AdMediation(SdkRecorder* recorder, MediationSettings settings)
    : m_Recorder(recorder), m_Settings(std::move(settings))
{}

void AdMediation::Record(const char* call, Json args) const
{
    // Without a recorder only the record is lost; the scripted events still go out.
    if (m_Recorder != nullptr) {
        m_Recorder->Record("mediation", call, std::move(args));
    }
}

// With frames at 0 or below the action runs inside this call, so events can reach listeners before
// Load, Show or CreateBanner returns.
void AdMediation::Later(int frames, std::function<void()> action) { AfterFrames(m_Alive, frames, std::move(action)); }

void AdMediation::SetSdkKey(const std::string& key) { Record("SetSdkKey", {{"key", key}}); }

void AdMediation::SetUserId(const std::string& id) { Record("SetUserId", {{"id", id}}); }

void AdMediation::InitializeSdk()
{
    Record("InitializeSdk", Json::object());
    Later(m_Settings.initialiseFrames, [this] {
        // Set before the event goes out, so a listener that asks IsInitialized already gets true.
        m_Initialized = true;
        Record("OnSdkInitialized", Json::object());
        m_SdkInitialized.Invoke();
    });
}

void AdMediation::SetHasUserConsent(bool consent) { Record("SetHasUserConsent", {{"consent", consent}}); }

void AdMediation::ShowMediationDebugger() { Record("ShowMediationDebugger", Json::object()); }

AdEvents& AdMediation::Events(AdKind kind)
{
    switch (kind) {
    case AdKind::Rewarded: return m_Rewarded;
    case AdKind::Interstitial: return m_Interstitial;
    case AdKind::Banner: break;
    }
    return m_Banner;
}

AdScript& AdMediation::Script(AdKind kind)
{
    // Banner also lands on the interstitial script here; the banner's own outcome comes from
    // bannerFill and bannerLoadFrames instead. The reference is live, so edits change m_Settings.
    return kind == AdKind::Rewarded ? m_Settings.rewarded : m_Settings.interstitial;
}

AdInfo AdMediation::InfoFor(AdKind kind, const std::string& unit) const
{
    // Values are matched to AdInfo's fields by position, so this order must follow the struct's.
    return AdInfo{m_Settings.networkName, m_Settings.networkPlacement, FormatName(kind), unit, m_Settings.revenue};
}

void AdMediation::SetReady(AdKind kind, const std::string& unit, bool ready) { m_Ready[{kind, unit}] = ready; }

void AdMediation::Load(AdKind kind, const std::string& unit, const char* call)
{
    Record(call, {{"unit", unit}});
    // Only the delay is fixed at the call. Fill and loadFailures are read when the answer is due,
    // so a change made while waiting still counts.
    Later(Script(kind).loadFrames, [this, kind, unit] {
        AdScript& script = Script(kind);
        AdEvents& events = Events(kind);
        // With loadFailures 2 and fill on, two loads fail (2 to 1, 1 to 0) and the third succeeds.
        // With fill off every load fails, and the count stops at 0.
        if (script.loadFailures > 0 || !script.fill) {
            if (script.loadFailures > 0) {
                --script.loadFailures;
            }
            // A failed load also clears readiness left by an earlier one. In both outcomes the
            // flag is written before the event, so a listener can query it or show the advert
            // straight away.
            m_Ready[{kind, unit}] = false;
            events.LoadFailed.Invoke(unit, AdError{204, "No fill (stand-in)"});
            return;
        }
        m_Ready[{kind, unit}] = true;
        events.Loaded.Invoke(unit, InfoFor(kind, unit));
    });
}

void AdMediation::Show(AdKind kind, const std::string& unit, const char* call)
{
    Record(call, {{"unit", unit}});
    // Indexing creates a false entry for a unit that was never loaded. The flag is used up here
    // and not when the events go out, so a second Show before then, with no load between, ends in
    // DisplayFailed.
    bool& ready = m_Ready[{kind, unit}];
    const bool wasReady = ready;
    ready = false;
    // A copy, so unlike a load, a pending show keeps the script it started with. With autoEvents
    // off the advert is still used up, but no event follows by itself.
    const AdScript script = Script(kind);
    if (!script.autoEvents) {
        return;
    }
    Later(script.showFrames, [this, kind, unit, wasReady, script] {
        AdEvents& events = Events(kind);
        const AdInfo info = InfoFor(kind, unit);
        // A missing advert takes precedence over displayFails in the message. The return keeps
        // Hidden and the rewards from following a failed display.
        if (!wasReady || script.displayFails) {
            events.DisplayFailed.Invoke(
                unit, AdError{-23, wasReady ? "Display failed (stand-in)" : "No advert ready (stand-in)"}, info);
            return;
        }
        events.Displayed.Invoke(unit, info);
        events.RevenuePaid.Invoke(unit, info);
        // With rewards at 2, the listener gets two default AdReward values between RevenuePaid and
        // Hidden; at 0 the advert closes without a reward.
        if (kind == AdKind::Rewarded) {
            for (int i = 0; i < script.rewards; ++i) {
                events.ReceivedReward.Invoke(unit, AdReward{}, info);
            }
        }
        events.Hidden.Invoke(unit, info);
    });
}

void AdMediation::LoadRewardedAd(const std::string& unit) { Load(AdKind::Rewarded, unit, "LoadRewardedAd"); }

bool AdMediation::IsRewardedAdReady(const std::string& unit) const
{
    // Uses find because indexing would insert an entry, which a const query cannot do; an unknown
    // unit counts as not ready.
    const auto found = m_Ready.find({AdKind::Rewarded, unit});
    return found != m_Ready.end() && found->second;
}

void AdMediation::ShowRewardedAd(const std::string& unit) { Show(AdKind::Rewarded, unit, "ShowRewardedAd"); }

void AdMediation::LoadInterstitial(const std::string& unit) { Load(AdKind::Interstitial, unit, "LoadInterstitial"); }

bool AdMediation::IsInterstitialReady(const std::string& unit) const
{
    const auto found = m_Ready.find({AdKind::Interstitial, unit});
    return found != m_Ready.end() && found->second;
}

void AdMediation::ShowInterstitial(const std::string& unit) { Show(AdKind::Interstitial, unit, "ShowInterstitial"); }

void AdMediation::CreateBanner(const std::string& unit, int position)
{
    Record("CreateBanner", {{"unit", unit}, {"position", position}});
    // Banners bypass m_Ready and Script. bannerFill is read when the answer is due, not at the
    // call.
    Later(m_Settings.bannerLoadFrames, [this, unit] {
        if (m_Settings.bannerFill) {
            m_Banner.Loaded.Invoke(unit, InfoFor(AdKind::Banner, unit));
        } else {
            m_Banner.LoadFailed.Invoke(unit, AdError{204, "No fill (stand-in)"});
        }
    });
}

void AdMediation::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value)
{
    Record("SetBannerExtraParameter", {{"unit", unit}, {"key", key}, {"value", value}});
}

void AdMediation::SetBannerLocalExtraParameter(const std::string& unit, const std::string& key, const Json& value)
{
    Record("SetBannerLocalExtraParameter", {{"unit", unit}, {"key", key}, {"value", value}});
}

void AdMediation::StartBannerAutoRefresh(const std::string& unit)
{
    // Only recorded: no timer starts, so no further Loaded events come from this call.
    Record("StartBannerAutoRefresh", {{"unit", unit}});
}

void AdMediation::SetBannerBackgroundColor(const std::string& unit, const Color& color)
{
    Record("SetBannerBackgroundColor", {{"unit", unit}, {"color", ColorText(color)}});
}

void AdMediation::ShowBanner(const std::string& unit) { Record("ShowBanner", {{"unit", unit}}); }

void AdMediation::HideBanner(const std::string& unit) { Record("HideBanner", {{"unit", unit}}); }

float AdMediation::GetAdaptiveBannerHeight(float /*width*/) const { return m_Settings.bannerHeight; }

} // namespace engine::sdk
