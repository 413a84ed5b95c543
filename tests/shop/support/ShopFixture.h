#pragma once
// The fixture of the shop tests that play the game: the game's own resources on a data folder kept
// across runs, booted through the loading sequence to home as a player who finished the first level.

#include "ads_analytics/analytics/EventLogger.h"
#include "home/MainUIPanel.h"
#include "shell/AppMain.h"
#include "shell/GameState.h"
#include "shell/boot/GameController.h"
#include "shell/scenes/ShellScenes.h"
#include "tests/services/support/ServicesFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace shop_test {

inline constexpr const char* kRoot = "UIManager/UIRootCanvas/Root/";
/// The home pager's shop page.
inline const std::string kShopPage =
    std::string(kRoot) + "MainUIPanel/PageView/ScrollView/Viewport/Content/Page0/MainUI_Shop";

class ShopGameTest : public services_test::ServicesFixture {
protected:
    /// A new process on the kept data folder, its clock at unixMilliseconds.
    void Restart(std::int64_t unixMilliseconds)
    {
        services_test::StartAt at;
        at.data = keptData.Path();
        at.unixMilliseconds = unixMilliseconds;
        Start(at);
        EventLogger::Instance().Init("group_1");
        RegisterGameComponents();
        RegisterShellScenes(driver->App());
    }

    /// Loads the boot scene and steps until the launch hands over (home or game).
    bool Boot(int maxFrames = 400)
    {
        driver->App().LoadScene(kBootSceneName);
        return driver->StepUntil(
            [] {
                const AppMain* main = AppMain::Instance();
                return main != nullptr && main->Procedure().CurrentStateId().has_value() &&
                       main->CurrentState() != SceneState::Launch && GameController::Instance().loadFinished();
            },
            maxFrames);
    }

    /// The first launch (which enters the first level), then a later run that boots to home.
    void BootToHome()
    {
        Restart(m_Now);
        ASSERT_TRUE(Boot()) << "the first launch";
        m_Now += 3'600'000;
        Restart(m_Now);
        ASSERT_TRUE(Boot());
        ASSERT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
        driver->StepSeconds(1.0f);
    }

    /// The same player starts the game again a minute later.
    void RestartToHome()
    {
        m_Now += 60'000;
        Restart(m_Now);
        ASSERT_TRUE(Boot());
        driver->StepSeconds(1.0f);
    }

    std::int64_t m_Now = services_test::StartAt{}.unixMilliseconds;
};

} // namespace shop_test
