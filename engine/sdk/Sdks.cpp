#include "engine/sdk/Sdks.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace engine::sdk {

Sdks::Sdks() : m_Recorder(std::make_unique<SdkRecorder>()), m_Settings(SdkSettings::Load())
{
    SetAppAnalytics(nullptr);
    SetSocialNetwork(nullptr);
    SetAttribution(nullptr);
    SetGameAnalytics(nullptr);
    SetMobileAnalytics(nullptr);
    SetCrashReport(nullptr);
    SetAdMediation(nullptr);
    SetHeaderBidding(nullptr);
    SetPlatform(nullptr);
    SetStore(nullptr);
}

Sdks::~Sdks() = default;

Sdks& Sdks::Current()
{
    if (Application* app = Application::Instance()) {
        return app->Attachment<Sdks>();
    }
    // The static initialiser runs once, so the warning comes only with the first detached call.
    // The set is never deleted, and what it records stays apart from any application's set.
    static Sdks* detached = [] {
        Log::Warning("[Sdk] no application is running; the SDK stand-ins are detached");
        return new Sdks();
    }();
    return *detached;
}

void Sdks::SetAppAnalytics(std::unique_ptr<AppAnalytics> sdk)
{
    // The assignment destroys the previous object, so a reference taken earlier from the getter
    // must be fetched again. The same holds for the other setters.
    m_AppAnalytics = sdk ? std::move(sdk) : std::make_unique<AppAnalytics>(m_Recorder.get());
}

void Sdks::SetSocialNetwork(std::unique_ptr<SocialNetwork> sdk)
{
    m_SocialNetwork =
        sdk ? std::move(sdk) : std::make_unique<SocialNetwork>(m_Recorder.get(), m_Settings.socialInitialiseAtOnce);
}

void Sdks::SetAttribution(std::unique_ptr<Attribution> sdk)
{
    m_Attribution = sdk ? std::move(sdk)
                        : std::make_unique<Attribution>(m_Recorder.get(), m_Settings.attributionInstallId,
                                                        m_Settings.conversionData, m_Settings.conversionFrames);
}

void Sdks::SetGameAnalytics(std::unique_ptr<GameAnalytics> sdk)
{
    m_GameAnalytics = sdk ? std::move(sdk) : std::make_unique<GameAnalytics>(m_Recorder.get());
}

void Sdks::SetMobileAnalytics(std::unique_ptr<MobileAnalytics> sdk)
{
    m_MobileAnalytics =
        sdk ? std::move(sdk) : std::make_unique<MobileAnalytics>(m_Recorder.get(), m_Settings.dependencyStatus);
}

void Sdks::SetCrashReport(std::unique_ptr<CrashReport> sdk)
{
    m_CrashReport = sdk ? std::move(sdk) : std::make_unique<CrashReport>(m_Recorder.get());
}

void Sdks::SetAdMediation(std::unique_ptr<AdMediation> sdk)
{
    m_AdMediation = sdk ? std::move(sdk) : std::make_unique<AdMediation>(m_Recorder.get(), m_Settings.mediation);
}

void Sdks::SetHeaderBidding(std::unique_ptr<HeaderBidding> sdk)
{
    m_HeaderBidding =
        sdk ? std::move(sdk) : std::make_unique<HeaderBidding>(m_Recorder.get(), m_Settings.headerBidding);
}

void Sdks::SetPlatform(std::unique_ptr<PlatformBridge> sdk)
{
    m_Platform = sdk ? std::move(sdk) : std::make_unique<PlatformBridge>(m_Recorder.get(), m_Settings.platform);
}

void Sdks::SetStore(std::unique_ptr<Store> sdk)
{
    m_Store = sdk ? std::move(sdk) : std::make_unique<Store>(m_Recorder.get(), m_Settings.store);
}

} // namespace engine::sdk
