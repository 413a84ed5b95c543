#pragma once
// The start-up of the outside services: OnInit brings them up in a fixed order (game service, HTTP
// service, screen kept awake, attribution, analytics fan-out, crash reporter, advertising-id fetch,
// social network, "game_open", install time, revenue rules, ad-value bucket); the object's start runs
// the mobile-analytics check and the advert start-up. The income tracker starts once the ad side is
// ready (an advertising-id answer or the mediation SDK's "initialised" event) and the first
// attribution data has come, whichever is last, once. The object takes the platform side's messages
// "handleGaid", "InitAds" and "onAppLovinEventReceived", and flushes the preference store every frame.

#include "engine/arch/Event.h"
#include "engine/sdk/PlatformBridge.h"
#include "foundation/tools/MonoSingleton.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppsFlyerPlugin;

namespace tallowplay {

/// Scene-object singleton named "ThridManager", kept across scene loads.
class ThridManager : public Kestrel::Tools::MonoSingleton<ThridManager>, public engine::sdk::PlatformMessageReceiver {
public:
    /// The object name the platform side addresses.
    static constexpr const char* kObjectName = "ThridManager";
    /// The analytics channel of the fan-out.
    static constexpr const char* kEventGroup = "group_1";
    /// Seconds Timer waits before the advert start-up.
    static constexpr float kTimerSeconds = 8.0f;

    ThridManager();
    ~ThridManager() override;

    /// The first time: Init. Later calls do nothing.
    void OnInit() override;
    /// The start-up sequence.
    void Init();
    /// The advert start-up (header bidding, mediation SDK, advert front), once per process.
    void InitCorvaneAds();
    /// Asks the device for the advertising id.
    void InitGooleId();
    /// The last play record of the common user data.
    std::string getGameData() const;
    /// The id of the server's user record.
    std::string GameUserId() const;
    /// Waits 8 s of engine time, then the advert start-up (nothing starts it).
    void Timer();

    /// The advertising-id fetch has finished: "true" or "false" in any letter case queues the device
    /// handler on the main-thread action queue; any other text queues nothing.
    void handleGaid(const std::string& text);
    /// The consent flow lets the advert SDKs start, whatever the text.
    void InitAds(const std::string& text);
    /// To the advert front.
    void onAppLovinEventReceived(const std::string& text);
    bool OnPlatformMessage(const std::string& method, const std::string& text) override;

    bool IsInit() const { return _Init; }
    bool IsAdsInit() const { return mInitAds; }
    bool IsAdSideReady() const { return m_AdSideReady; }
    bool IsAttributionReceived() const { return m_AttributionReceived; }
    bool IsTrackerStarted() const { return m_TrackerStarted; }

    /// The boolean text of a handleGaid message, or nothing.
    static std::optional<bool> ParseGaid(const std::string& text);

protected:
    /// The mobile-analytics check and the advert start-up.
    void Start() override;
    /// The preference store to disk when more than a second has passed since the last write.
    void Update() override;

private:
    void OnConversion(const std::string& conversionData);
    void OnAdSideReady();
    /// Starts the income tracker once both signals have come.
    void CheckTracker();

    std::unique_ptr<AppsFlyerPlugin> m_AppsFlyerPlugin;
    /// The mobile analytics service's app: never set.
    const void* GameApp = nullptr;
    bool m_AdSideReady = false;
    bool m_TrackerStarted = false;
    bool m_AttributionReceived = false;
    bool _Init = false;
    bool mInitAds = false;
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};

} // namespace tallowplay
