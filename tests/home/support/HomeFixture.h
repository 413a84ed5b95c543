#pragma once
// The fixture of the home pop-up tests: a fresh application with the profile booted, the advert front
// started (rewarded videos ready unless a test says otherwise, shown only when the test raises the
// SDK's callbacks), the screen components registered and the UI root built.

#include "tests/ads_analytics/support/AdvertFixture.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "home/LoadingAdUIPanel.h"
#include "services/GameData.h"
#include "services/UserData.h"
#include "shell/GameState.h"

#include <optional>
#include <string>

namespace home_test {

inline constexpr const char* kUiRoot = "UIManager/UIRootCanvas/Root/";

class HomeFixture : public ads_test::AdvertTest {
protected:
    HomeFixture()
    {
        engine::Templates::ClearCache();
        RegisterGameComponents();
        BootProfile();
        UIManager::Instance();
        LoadingAdUIPanel::Reset();
        GameData::VideoOpen = false;
        Mediation().Script(ads_test::AdKind::Rewarded).autoEvents = false;
        StartFront();
        driver->Step(1);
    }
    ~HomeFixture() override
    {
        GameData::VideoOpen = false;
        LoadingAdUIPanel::Reset();
    }

    void VideoReady(bool ready)
    {
        Mediation().SetReady(ads_test::AdKind::Rewarded, Unit(ads_test::AdKind::Rewarded), ready);
    }
    /// The shown video ends with its reward.
    void WatchVideo()
    {
        Raise(ads_test::AdKind::Rewarded, "display");
        Raise(ads_test::AdKind::Rewarded, "reward");
        Raise(ads_test::AdKind::Rewarded, "hide");
        driver->Step(2);
    }
    /// The shown video is closed before its reward.
    void AbandonVideo()
    {
        Raise(ads_test::AdKind::Rewarded, "display");
        Raise(ads_test::AdKind::Rewarded, "hide");
        driver->Step(2);
    }
    std::size_t VideoShows() { return MediationCalls("ShowRewardedAd").size(); }

    static std::string Ui(const std::string& path) { return kUiRoot + path; }
    std::string Text(const std::string& path) { return driver->ReadLabel(Ui(path)).value_or("<none>"); }
    bool Shown(const std::string& path) { return driver->IsActive(Ui(path)); }
    static void SetCoins(std::int32_t coins) { UserData::bAddItem(99991, coins - UserData::m_nCoin(), false); }
};

} // namespace home_test
