/*
 * Answers small questions about the app and device, and forwards banner calls to
 * AdMediationManager. The version code and the language are read on first use and then served from
 * static members until ResetStatics empties them. ShowBanner asks CanShowBanner first, while
 * HideBanner is forwarded without a check.
 */
#include "services/NativeUtils.h"

#include "services/AppInfo.h"
#include "services/UserData.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/log/Log.h"

#include <cstdlib>

std::int32_t NativeUtils::AppVersionCode()
{
    // 0 doubles as the mark for not read yet, so a version code of 0 would be asked for again on
    // each call.
    if (mCacheCode == 0) {
        mCacheCode = AppInfo::versionCode();
    }
    return mCacheCode;
}

std::string NativeUtils::SystemLanguage()
{
    if (mCacheSysLanguage.empty()) {
        // The locale the process runs under ("en_US.UTF-8" gives "en").
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value == nullptr || *value == '\0') {
                continue;
            }
            std::string locale(value);
            locale = locale.substr(0, locale.find_first_of("_.@"));
            if (!locale.empty() && locale != "C" && locale != "POSIX") {
                mCacheSysLanguage = locale;
            }
            // The first variable with a value decides, even when it names no language: LC_ALL=C
            // with LANG=fr_FR gives "English", not "fr".
            break;
        }
        if (mCacheSysLanguage.empty()) {
            mCacheSysLanguage = "English";
        }
    }
    return mCacheSysLanguage;
}

bool NativeUtils::IsRealShowBanner() { return AdMediationManager::Instance().IsRealShowBanner(); }

bool NativeUtils::CanShowBanner()
{
    if (AdMediationManager::Instance().IsRealShowBanner() || UserData::IsAdRemoved()) {
        return false;
    }
    return UserData::IsOpenGameBanner();
}

void NativeUtils::ShowBanner()
{
    if (CanShowBanner()) {
        AdMediationManager::Instance().ShowBanner();
    }
}

void NativeUtils::HideBanner() { AdMediationManager::Instance().HideBanner("BattleUI"); }

void NativeUtils::PhoneVibrate()
{
    // The plug-in class "com.brellum.phonevibrate.PhoneVibrate" exists only on Android.
    engine::Log::Info("PhoneVibrate: SetVibrator({0, 45}, -1)");
}

void NativeUtils::ResetStatics()
{
    mCacheCode = {};
    mCacheSysLanguage.clear();
}
