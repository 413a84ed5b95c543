#pragma once
// How the outside-service stand-ins behave, from the settings file "App/Sdk" (resources/App/Sdk.json).
// Every key is optional; a missing or broken file gives the defaults with a warning.
//
//   {"attribution": {"installId": "...", "conversionData": "{...}", "conversionFrames": 1},
//    "social": {"initialiseAtOnce": true},
//    "mobileAnalytics": {"dependencyStatus": "Available"},
//    "mediation": {"initialiseFrames": 1, "revenue": 0.01, "networkName": "...", "networkPlacement": "...",
//                  "rewarded": {"fill": true, "loadFailures": 0, "loadFrames": 0, "showFrames": 0,
//                               "rewards": 1, "displayFails": false, "autoEvents": true},
//                  "interstitial": {...the same but "rewards"...},
//                  "banner": {"fill": true, "loadFrames": 1, "height": 50}},
//    "headerBidding": {"succeed": false, "response": "{...}", "error": "...", "frames": 0},
//    "platform": {"messageReceiver": "ThridManager", "advertisingIdFrames": 2, "advertisingIdAnswer": "true"},
//    "consent": {"sendInitAds": false, "frames": 1},
//    "store": {"result": "complete", "frames": 1}}

#include <optional>
#include <string>

namespace engine::sdk {

/// How one advert kind (rewarded or interstitial) of the mediation stand-in behaves.
struct AdScript {
    /// Loads succeed (once the failures below are spent); false: every load fails.
    bool fill = true;
    /// The first n loads fail.
    int loadFailures = 0;
    /// Frames until a load answers (0: inside the load call).
    int loadFrames = 0;
    /// Frames until a show's events come (0: inside the show call).
    int showFrames = 0;
    /// Reward events per rewarded show.
    int rewards = 1;
    /// Every show fails to display.
    bool displayFails = false;
    /// False: a show is only recorded and its events come from the test.
    bool autoEvents = true;
};

/// The advert mediation stand-in's settings: by default always filled, immediate, revenue 0.01.
struct MediationSettings {
    /// Frames after Initialize until the "initialised" event.
    int initialiseFrames = 1;
    /// Revenue of every impression, US dollars.
    double revenue = 0.01;
    std::string networkName = "StandInNetwork";
    std::string networkPlacement = "stand-in-placement";
    AdScript rewarded;
    AdScript interstitial;
    /// Banner loads succeed.
    bool bannerFill = true;
    /// Frames after the banner is created until its load event.
    int bannerLoadFrames = 1;
    /// The adaptive banner height the SDK answers.
    float bannerHeight = 50.0f;
};

/// The header-bidding stand-in's settings: by default every bid fails at once (no network).
struct HeaderBiddingSettings {
    bool succeed = false;
    /// The bid answer (JSON text) on success, and the error text on failure.
    std::string response = R"({"bidId":"stand-in-bid","pricePoint":"stand-in"})";
    std::string error = "Network error: no bid (stand-in)";
    /// Frames until the answer (0: inside the load call).
    int frames = 0;
};

/// The platform side (Android) of this build: who its messages go to and when.
struct PlatformSettings {
    /// The scene object the platform messages address.
    std::string messageReceiver = "ThridManager";
    /// Frames after the advertising-id fetch until "handleGaid" is sent; none: never.
    std::optional<int> advertisingIdFrames = 2;
    /// The text of that message.
    std::string advertisingIdAnswer = "true";
    /// Whether the consent flow sends "InitAds" when it has run, and how many frames later.
    bool consentSendsInitAds = false;
    int consentFrames = 1;
};

/// How the store stand-in answers a purchase.
enum class StoreResult {
    /// A completion with a new order id.
    Complete,
    /// The player backed out.
    Cancel,
    /// The store failed.
    Fail,
    /// No answer: the purchase is only recorded and its answer comes from the test.
    None,
};

/// The store stand-in's settings: by default every purchase completes a frame later.
struct StoreSettings {
    StoreResult result = StoreResult::Complete;
    /// Frames until the answer (0: inside the purchase call).
    int frames = 1;
};

/// The stand-ins' settings.
struct SdkSettings {
    static constexpr const char* kPath = "App/Sdk";

    /// The attribution SDK's own id of this install.
    std::string attributionInstallId = "1700000000000-0000000000000000000";
    /// The conversion text the attribution SDK hands over after Start.
    std::string conversionData;
    /// Frames after Start until the conversion text comes: 0 inside Start, none never.
    std::optional<int> conversionFrames;
    /// Whether the social-network SDK finishes initialising inside Init (else only when told to).
    bool socialInitialiseAtOnce = true;
    /// The mobile-analytics dependency check's answer ("Available" or another status name).
    std::string dependencyStatus = "Available";
    MediationSettings mediation;
    HeaderBiddingSettings headerBidding;
    PlatformSettings platform;
    StoreSettings store;

    /// Reads the settings file through the running application's resources.
    static SdkSettings Load();
};

} // namespace engine::sdk
