#pragma once
// Static access to the SDK configuration "Configs/SDKConfig", loaded on first access and kept. A
// missing or unreadable asset is logged once and gives empty identifiers.

#include "services/AppConfigModel.h"

#include <cstdint>
#include <string>

/// The Android identifiers of the outside services.
class AppConfig {
public:
    AppConfig() = delete;

    static constexpr const char* kConfigPath = "Configs/SDKConfig";

    static const AppConfigModel& Model();
    /// Forgets the loaded asset; the next access reads it again (tests and tools).
    static void Reload();
    static const std::string& UmengId() { return Model().Umengid_Android; }
    static const std::string& AppsFlyer() { return Model().AppsFlyer; }
    static const std::string& AppId() { return Model().AppId; }
    static const std::string& FaceBookId() { return Model().FaceBookId_Android; }
    static const std::string& BuglyId() { return Model().BuglyId_Android; }
    static const std::string& BuglyKey() { return Model().BuglyKey_Android; }
    static const std::string& ApplovinId() { return Model().ApplovinId; }
    static const std::string& InterstitalId() { return Model().InterstitalId_Android; }
    static const std::string& RewardId() { return Model().RewardId_Android; }
    static const std::string& BannerId() { return Model().Banner_Android; }
    static std::int32_t BannerPosition() { return Model().Banner_Position; }
    static const std::string& AmazonId() { return Model().Amazon_Android; }
    static const std::string& AmazonBannerId() { return Model().Amazon_Android_BannerId; }
    static const std::string& FaceBookSecret() { return Model().FB_Secret_Android; }
};
