#pragma once
// Platform helpers of the app: the installed version code and the system language (both read once and
// cached), the banner shortcuts used when screens open, and the phone vibration plug-in.

#include <cstdint>
#include <string>

/// Static platform helpers.
class NativeUtils {
public:
    NativeUtils() = delete;

    /// The installed app's version code (App/AppInfo's "versionCode"; 1 when it cannot be read),
    /// cached for the process.
    static std::int32_t AppVersionCode();
    /// The system language code ("en"), from the process locale; "English" when there is none.
    static std::string SystemLanguage();
    /// True while a banner advert is really on screen (the advert front's own flag).
    static bool IsRealShowBanner();
    /// False while a banner is shown or adverts are removed; otherwise whether the passed level opens
    /// the game banner.
    static bool CanShowBanner();
    /// Shows the banner through the advert front when CanShowBanner.
    static void ShowBanner();
    /// Hides the banner advert of the placement "BattleUI" through the advert front.
    static void HideBanner();
    /// Vibrates through the vibration plug-in (pattern 0, 45 ms, no repeat).
    static void PhoneVibrate();
    /// Forgets both cached answers, as a new process has them.
    static void ResetStatics();

private:
    static inline std::int32_t mCacheCode = 0;
    static inline std::string mCacheSysLanguage;
};
