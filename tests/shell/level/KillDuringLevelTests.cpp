// A level's rewards against a kill at every commit of the store: entering spends a life that always has
// its refill timer, and a won level is passed with its flower or not at all.
#include "tests/services/support/KillHarness.h"
#include "tests/shell/support/ShellFixture.h"

#include "home/EnergyController.h"
#include "services/EncryptSet.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class KillDuringLevelTest : public shell_test::ShellTest {
protected:
    KillDuringLevelTest() { StartRunServices(); }

    // What a new start reads: the profile and the lives.
    static void Reboot()
    {
        UserData::ResetForNewRun();
        UserData::Init();
        EnergyController::Instance().InitEnergy(false);
    }
    static std::int32_t Flowers() { return UserData::GetItemNum(ItemConfig::Item_Decorate_Flower); }
    // A profile that never spent a life has no count saved: it has them all.
    static std::int32_t SavedLives()
    {
        return EncryptSet::GetInt(EnergyController::kEnergyKey, EnergyController::EnergyCap());
    }
    static bool TimerSaved() { return !EncryptSet::GetString(EnergyController::kEnergyTimeKey, "").empty(); }
};

TEST_F(KillDuringLevelTest, AWonLevelKeepsItsFlowerAndASpentLifeItsTimerAtEveryKill)
{
    FakeGameplayNode& node = AddNode();
    const std::int32_t flowers = Flowers();
    const std::int32_t cap = EnergyController::EnergyCap();
    ASSERT_EQ(EnergyController::Instance().m_nEnergy, cap);
    ASSERT_EQ(UserData::PassLevel(), 0);

    services_test::KillHarness harness(Reboot);
    harness.Seed();
    const auto session = [this, &node] {
        Run().EnterGamePlay(true);
        node.Move();
        driver->StepSeconds(2.0f);
        Run().ShowLevelSuccess();
        driver->StepSeconds(1.0f);
        return UserData::PassLevel() == 1;
    };
    int won = 0;
    const int kills = harness.AtEveryCommit(session, [&](std::uint64_t k) {
        const std::int32_t lives = SavedLives();
        EXPECT_TRUE(lives == cap || TimerSaved()) << "kill at commit " << k << ": " << lives << " lives, no timer";
        EXPECT_TRUE(lives == cap || lives == cap - 1) << "kill at commit " << k;
        if (UserData::PassLevel() == 1) {
            ++won;
            EXPECT_EQ(Flowers(), flowers + 1) << "kill at commit " << k << ": passed with its flower";
            EXPECT_EQ(lives, cap) << "kill at commit " << k << ": the win gave the life back";
        } else {
            EXPECT_EQ(UserData::PassLevel(), 0) << "kill at commit " << k;
            EXPECT_EQ(Flowers(), flowers) << "kill at commit " << k << ": no flower without the pass";
        }
    });
    EXPECT_GT(kills, 2) << "the session commits several times";
    EXPECT_GT(won, 0) << "the finished run (at least) passed the level";
}

} // namespace
