#pragma once
// The outside-service SDKs of the running application: app analytics, social network, attribution,
// game analytics, mobile analytics, the crash reporter, advert mediation, header bidding, the app
// store and the platform side that sends messages to scene objects. Each starts as its recording stand-in,
// configured from "App/Sdk" (SdkSettings), and lives as long as the application; a device build or a
// test puts another in with Set.... Every stand-in writes its calls to one recorder, in order.
// Main thread.

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AppAnalytics.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/CrashReport.h"
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/HeaderBidding.h"
#include "engine/sdk/MobileAnalytics.h"
#include "engine/sdk/PlatformBridge.h"
#include "engine/sdk/SdkRecorder.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SocialNetwork.h"
#include "engine/sdk/Store.h"

#include <memory>

namespace engine::sdk {

/// The SDK set of one application run.
class Sdks {
public:
    /// The stand-ins, with the settings file's values.
    Sdks();
    ~Sdks();
    Sdks(const Sdks&) = delete;
    Sdks& operator=(const Sdks&) = delete;

    /// The running application's set (made on first use); without an application, one detached set
    /// (with a warning).
    static Sdks& Current();

    AppAnalytics& GetAppAnalytics() { return *m_AppAnalytics; }
    SocialNetwork& GetSocialNetwork() { return *m_SocialNetwork; }
    Attribution& GetAttribution() { return *m_Attribution; }
    GameAnalytics& GetGameAnalytics() { return *m_GameAnalytics; }
    MobileAnalytics& GetMobileAnalytics() { return *m_MobileAnalytics; }
    CrashReport& GetCrashReport() { return *m_CrashReport; }
    AdMediation& GetAdMediation() { return *m_AdMediation; }
    HeaderBidding& GetHeaderBidding() { return *m_HeaderBidding; }
    PlatformBridge& GetPlatform() { return *m_Platform; }
    Store& GetStore() { return *m_Store; }

    /// Replaces one SDK (null puts a fresh stand-in back).
    void SetAppAnalytics(std::unique_ptr<AppAnalytics> sdk);
    void SetSocialNetwork(std::unique_ptr<SocialNetwork> sdk);
    void SetAttribution(std::unique_ptr<Attribution> sdk);
    void SetGameAnalytics(std::unique_ptr<GameAnalytics> sdk);
    void SetMobileAnalytics(std::unique_ptr<MobileAnalytics> sdk);
    void SetCrashReport(std::unique_ptr<CrashReport> sdk);
    void SetAdMediation(std::unique_ptr<AdMediation> sdk);
    void SetHeaderBidding(std::unique_ptr<HeaderBidding> sdk);
    void SetPlatform(std::unique_ptr<PlatformBridge> sdk);
    void SetStore(std::unique_ptr<Store> sdk);

    /// Every call made of the stand-ins, in order.
    SdkRecorder& Recorder() { return *m_Recorder; }
    const SdkSettings& Settings() const { return m_Settings; }

private:
    std::unique_ptr<SdkRecorder> m_Recorder;
    SdkSettings m_Settings;
    std::unique_ptr<AppAnalytics> m_AppAnalytics;
    std::unique_ptr<SocialNetwork> m_SocialNetwork;
    std::unique_ptr<Attribution> m_Attribution;
    std::unique_ptr<GameAnalytics> m_GameAnalytics;
    std::unique_ptr<MobileAnalytics> m_MobileAnalytics;
    std::unique_ptr<CrashReport> m_CrashReport;
    std::unique_ptr<AdMediation> m_AdMediation;
    std::unique_ptr<HeaderBidding> m_HeaderBidding;
    std::unique_ptr<PlatformBridge> m_Platform;
    std::unique_ptr<Store> m_Store;
};

} // namespace engine::sdk
