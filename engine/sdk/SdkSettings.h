#pragma once
// How the outside-service stand-ins behave, from the settings file "App/Sdk" (resources/App/Sdk.json).
// Every key is optional; a missing or broken file gives the defaults with a warning.
//
//   {"attribution": {"installId": "...", "conversionData": "{...}", "conversionFrames": 1},
//    "social": {"initialiseAtOnce": true},
//    "mobileAnalytics": {"dependencyStatus": "Available"}}

#include <optional>
#include <string>

namespace engine::sdk {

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

    /// Reads the settings file through the running application's resources.
    static SdkSettings Load();
};

} // namespace engine::sdk
