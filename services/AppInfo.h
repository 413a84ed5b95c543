#pragma once
// The app's identity, one settings file "App/AppInfo": product name, package id, version text and
// version code. Read once on first use; a missing file or key gives "" (the version code 1) and is
// kept like a real value.

#include <cstdint>
#include <string>

/// The installed app's identity.
class AppInfo {
public:
    AppInfo() = delete;

    static constexpr const char* kSettingPath = "App/AppInfo";

    static const std::string& productName();
    static const std::string& bundleId();
    static const std::string& versionName();
    /// 1 when the file or the key is missing.
    static std::int32_t versionCode();
    /// The support address the settings dialog writes to ("" when not set).
    static const std::string& supportEmail();

    /// Reads the file again on next use (tests and tools).
    static void Reload();
};
