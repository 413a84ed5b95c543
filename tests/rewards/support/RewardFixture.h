#pragma once
// The fixture of the reward presentation tests: the services fixture's fresh application with the
// profile booted, the screen components registered and the UI root built.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/GameState.h"
#include "tests/services/support/ServicesFixture.h"

#include <string>

namespace rewards_test {

class RewardFixture : public services_test::ServicesFixture {
protected:
    RewardFixture()
    {
        engine::Templates::ClearCache();
        RegisterGameComponents();
        BootProfile();
        UIManager::Instance();
        driver->Step(1);
    }

    /// Gives the profile exactly `coins` coins.
    static void SetCoins(std::int32_t coins) { UserData::bAddItem(99991, coins - UserData::m_nCoin(), false); }

    /// The text of the label on the child "Txt" of target.
    static std::string CounterText(engine::Transform& target)
    {
        engine::GameObject* txt = target.GetGameObject().Find("Txt");
        return txt != nullptr ? txt->GetComponent<engine::TextGraphic>()->Text() : std::string();
    }
    static void SetCounterText(engine::Transform& target, const std::string& text)
    {
        target.GetGameObject().Find("Txt")->GetComponent<engine::TextGraphic>()->SetText(text);
    }
};

} // namespace rewards_test
