#pragma once
// The attribution SDK's conversion data of this installation: the raw text is saved in the common
// user data, seven fields are taken from it, and NeedUpdate tells whether it changed in a way that
// matters (status or channel) or is still a first launch.

#include "engine/arch/Event.h"
#include "foundation/tools/Singleton.h"

#include <string>

/// The fields taken from a conversion text.
struct AppsFlyerConversionInfo {
    std::string UserCategory;
    std::string AFChannel;
    std::string AFSiteId;
    std::string CampaignID;
    std::string Campaign;
    std::string MediaSource;
    std::string IsFirstLaunch = "true";
};

/// Holder of the attribution data.
class AppsFlyerManager : public Kestrel::Tools::Singleton<AppsFlyerManager> {
public:
    const std::string& UserCategory() const { return conversionInfo.UserCategory; }
    const std::string& AFChannel() const { return conversionInfo.AFChannel; }
    const std::string& CampaignID() const { return conversionInfo.CampaignID; }
    const std::string& Campaign() const { return conversionInfo.Campaign; }
    const std::string& MediaSource() const { return conversionInfo.MediaSource; }
    const std::string& AFSiteId() const { return conversionInfo.AFSiteId; }
    /// The held is_first_launch text is exactly "true".
    bool IsFirstLaunch() const { return conversionInfo.IsFirstLaunch == "true"; }
    bool NeedUpdate() const { return m_NeedUpdate; }
    void SetNeedUpdate(bool value) { m_NeedUpdate = value; }

    /// Takes a conversion text from the attribution SDK: saves it, takes its fields, decides NeedUpdate
    /// and raises AppflyerInfoUpdated when it is set.
    void onConversionDataReceived(const std::string& conversionData);

    /// The record of a conversion text (the defaults for no text; a text that is not a JSON object
    /// keeps them, with a log line).
    static AppsFlyerConversionInfo Populate(const std::string& text);

    /// Reads the stored text again, as a new process does.
    void ResetForNewRun();

    engine::Event<> AppflyerInfoUpdated;
    AppsFlyerConversionInfo conversionInfo;

private:
    friend class Kestrel::Tools::Singleton<AppsFlyerManager>;
    AppsFlyerManager();

    bool m_NeedUpdate = false;
};
