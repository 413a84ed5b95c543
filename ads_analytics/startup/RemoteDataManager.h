#pragma once
// Remote settings of the advert layer: section names of a remote configuration and a few player
// classes. Nothing in the game fills or reads them.

#include "foundation/tools/Singleton.h"

#include <string>

/// Remote advert-layer settings.
class RemoteDataManager : public Kestrel::Tools::Singleton<RemoteDataManager> {
public:
    static constexpr const char* REMOTE_CONFIG = "remote_config";
    static constexpr const char* UI_CONFIG = "ui_params_config";
    static constexpr const char* MONEY_USER = "m";
    static constexpr const char* IAP_CONFIG = "iap_config";
    static constexpr const char* MISC_CONFIG = "misc_config";
    static constexpr const char* SWITCH_CONFIG = "switchers_config";
    static constexpr const char* BONUS_CONFIG = "bonus_config";
    static constexpr const char* VIDEO_CONFIG = "video_config";
    static constexpr const char* INTERSTITIAL_CONFIG = "interstitial_ads_config";

    /// Reads json's "remote_config" and its "iap_config" entry; stores nothing. A parse error is
    /// logged as an error.
    void FromJson(const std::string& json, const std::string& newPurchaserJson);
    /// Does nothing.
    void LoadPurchaseItems(const std::string&) {}

    const std::string& PrivacyConfig() const { return privacyStr; }
    bool IsMoneyUser() const { return isMoneyUser; }
    bool IsLadyUser() const { return isLadyUser; }
    std::string FreeBonusConfigSingleStr;
    std::string FreeBonusConfigMultStr;

private:
    friend class Kestrel::Tools::Singleton<RemoteDataManager>;
    RemoteDataManager() = default;

    bool isLadyUser = false;
    bool isMoneyUser = false;
    std::string privacyStr;
};
