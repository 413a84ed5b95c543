/*
 * Checks the vote dialog's place in the win flow, the reuse of the tip dialog, and the loading of
 * the pop-up templates. The vote cases count continuations, since a win has to go on whether the
 * dialog opens or not and whichever button answers it. The two dialogs differ in lifetime: the
 * vote panel is destroyed on closing, while the tip dialog is only deactivated and shown again
 * with new text.
 */
#include "home/ActFreeCoin.h"
#include "home/GoldReserveGetTip.h"
#include "home/NewSettingDialog.h"
#include "home/SettingPlayerUIPanel.h"
#include "home/TipDialog.h"
#include "home/TurntableUIPanel.h"
#include "home/VoteUIPanel.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

class VoteUIPanelTest : public home_test::HomeFixture {
protected:
    /// Wins level and answers the dialog, when it opens, by tapping answer; the continuations run.
    bool Win(int level, const char* answer)
    {
        bool opened = false;
        UserData::OpenVoteUIPanel(level, [this] { ++continued; });
        // A level without a dialog runs its continuation within this half second; answer is then
        // not used.
        driver->StepSeconds(0.5f);
        if (VoteUIPanel::Instance() != nullptr) {
            opened = true;
            EXPECT_TRUE(driver->Tap(Ui(std::string("VoteUIPanel/Frame/") + answer))) << answer;
            driver->StepSeconds(0.5f);
            EXPECT_EQ(VoteUIPanel::Instance(), nullptr) << "closed and destroyed";
        }
        return opened;
    }
    // Grows by one per win, however the win was answered; a second call for one win would show up
    // as a count that is too high.
    int continued = 0;
};

TEST_F(VoteUIPanelTest, TheDialogComesAtTheListedLevelsUntilAccepted)
{
    EXPECT_FALSE(Win(15, "ButYes"));
    EXPECT_EQ(continued, 1) << "level 15 continues at once";
    // Declining or closing leaves the dialog due again, which is why level 20 can open it twice
    // below. After ButYes, levels 30 and 40 only continue, taking the count from 4 to 6.
    EXPECT_TRUE(Win(10, "ButNo"));
    EXPECT_EQ(continued, 2) << "declining continues";
    EXPECT_TRUE(Win(20, "ButClose")) << "shown again at 20";
    EXPECT_EQ(continued, 3);
    // The capture has to exist before the accepting tap, because the failed store jump is logged
    // during it.
    engine::ScopedLogCapture log;
    EXPECT_TRUE(Win(20, "ButYes"));
    EXPECT_EQ(continued, 4) << "the win flow goes on although no store app opens";
    EXPECT_TRUE(log.Contains("Jump to Martket Shop Error"));
    EXPECT_TRUE(log.Contains("market://details?id=com.example.antsortpuzzle in com.android.vending"));
    EXPECT_FALSE(Win(30, "ButYes"));
    EXPECT_FALSE(Win(40, "ButYes"));
    EXPECT_EQ(continued, 6);
}

class TipDialogTest : public home_test::HomeFixture {};

TEST_F(TipDialogTest, OneInstanceIsReusedAfterClosing)
{
    TipDialog::ShowView("No coins left");
    driver->StepSeconds(0.5f);
    TipDialog* first = TipDialog::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text("TipDialog/Frame/TxtTip"), "No coins left");
    first->Close();
    driver->StepSeconds(0.5f);
    // The pointer is compared as well as the state, so a dialog that was destroyed and built anew
    // would fail here.
    ASSERT_EQ(TipDialog::Instance(), first) << "closing keeps the instance";
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    TipDialog::ShowView("Try again");
    driver->StepSeconds(0.5f);
    EXPECT_EQ(TipDialog::Instance(), first);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(Text("TipDialog/Frame/TxtTip"), "Try again");
}

TEST_F(TipDialogTest, EveryPopUpTemplateLoadsAndBindsItsChildren)
{
    for (const char* path :
         {TipDialog::kPath, WinningStreakQuit::kPath, WinningStreakTip::kPath, VoteUIPanel::kPath, ActFreeCoin::kPath,
          NewSettingDialog::kPath, SettingPlayerUIPanel::kPath, GoldReserveGetTip::kPath, TurntableUIPanel::kPath}) {
        SCOPED_TRACE(path);
        // A new capture per path ties each logged message to the template named in the trace.
        engine::ScopedLogCapture log;
        engine::GameObject* screen = UIManager::Instance().LoadUi(path);
        ASSERT_NE(screen, nullptr);
        EXPECT_NE(screen->GetComponent<BaseUI>(), nullptr);
        // These two panels have their set-up called explicitly while the capture is open, so that
        // a complaint from it is counted too.
        if (TurntableUIPanel* wheel = screen->GetComponent<TurntableUIPanel>()) {
            wheel->Init(screen->GetTransform());
        }
        if (SettingPlayerUIPanel* profile = screen->GetComponent<SettingPlayerUIPanel>()) {
            profile->InitUIComponents();
        }
        driver->Step(1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
        for (const engine::LogEntry& entry : log.Entries()) {
            // Adds the text of each offending entry to the failure, since the counts above give
            // only a number.
            if (entry.level != engine::LogLevel::Info) {
                ADD_FAILURE() << entry.message;
            }
        }
    }
}

} // namespace
