#pragma once
// Platform helpers of the app. This header holds only what the client foundation calls; the save-data
// services fill in the rest.

/// Static platform helpers.
class NativeUtils {
public:
    NativeUtils() = delete;

    /// True while a banner advert is really on screen (the advert front's own flag).
    static bool IsRealShowBanner();
    /// Hides the banner advert of the placement "BattleUI" through the advert front.
    static void HideBanner();
};
