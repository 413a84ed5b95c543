/*
 * Drives the decoration dialogs through the UI and checks the templates they are built from. The
 * reward dialog is followed from its reward text through the items landing in a row to the credit
 * on closing; the flower tip is checked for its single instance and its start button. Both
 * animate, so the tests advance the driver's clock before they read positions or tap. The last
 * suite instantiates each decoration template and looks up the children its screen needs.
 */
#include "home/MoreFlowerTip.h"
#include "home/SceneCompleteReward.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "foundation/tools/SpritesTool.h"
#include "rewards/ChestItem.h"
#include "rewards/CommonHomeGetRewardTip.h"

#include <gtest/gtest.h>

namespace {

class SceneCompleteRewardTest : public home_test::HomeFixture {};

TEST_F(SceneCompleteRewardTest, ItemsSpreadOverTheRowAfterTheDelay)
{
    struct Row {
        const char* text;
        std::vector<float> xs; // in units of the row width
    };
    // Item i of n lands at (i + 1) / (n + 1) - 1/2 of the row width, measured from the centre. Two
    // items give 1/3 - 1/2 = -1/6 and 2/3 - 1/2 = 1/6, three give -1/4, 0 and 1/4, and a single
    // one sits in the middle.
    const Row rows[] = {
        {"99991|100#99994|2", {-1.0f / 6.0f, 1.0f / 6.0f}},
        {"99991|100", {0.0f}},
        {"99991|1#99994|2#99992|3", {-0.25f, 0.0f, 0.25f}},
    };
    for (const Row& row : rows) {
        SceneCompleteReward* dialog = SceneCompleteReward::ShowView(row.text);
        ASSERT_NE(dialog, nullptr) << row.text;
        // The width is read from the template's two markers, so the expected positions follow a
        // change of layout.
        const float w = dialog->RightTran->LocalPosition().x - dialog->LeftTran->LocalPosition().x;
        ASSERT_GT(w, 0.0f);
        // The two steps stop on either side of the delay: at 0.75 s nothing may have appeared, and
        // by 1.45 s the items must have landed on EndTran's height and the claim part must be
        // showing.
        driver->StepSeconds(0.75f);
        EXPECT_TRUE(dialog->Items().empty()) << row.text << ": nothing before 0.8 s";
        EXPECT_FALSE(dialog->ClaimTran->GetGameObject().ActiveSelf()) << row.text;
        driver->StepSeconds(0.7f);
        ASSERT_EQ(dialog->Items().size(), row.xs.size()) << row.text;
        EXPECT_TRUE(dialog->ClaimTran->GetGameObject().ActiveSelf()) << row.text;
        for (std::size_t i = 0; i < row.xs.size(); ++i) {
            const engine::Vector3 at = dialog->Items()[i]->GetTransform().LocalPosition();
            EXPECT_NEAR(at.x, row.xs[i] * w, 0.01f) << row.text << " item " << i;
            EXPECT_NEAR(at.y, dialog->EndTran->LocalPosition().y, 0.01f) << row.text << " item " << i;
        }
        EXPECT_EQ(dialog->homeRewardInfos.size(), row.xs.size()) << row.text << ": recorded as they land";
        dialog->OnClose();
        driver->Step(2);
    }
}

TEST_F(SceneCompleteRewardTest, TheRewardTextIsReadEntryByEntry)
{
    struct Row {
        const char* text;
        std::vector<std::pair<int, int>> items;
        int warnings;
    };
    // Entries are split at "#" and each one at "|" into id and count. A count that is not a number
    // reads as 0 and keeps its entry without a warning. An empty text has no entries, but "#" has
    // two empty ones and so gives two warnings, and a trailing "#" adds one.
    const Row rows[] = {
        {"99991|100#99994|2", {{99991, 100}, {99994, 2}}, 0},
        {"", {}, 0},
        {"99991|x#99994|2", {{99991, 0}, {99994, 2}}, 0},
        // An entry without both numbers is skipped, never read past its end.
        {"99991#99994|2", {{99994, 2}}, 1},
        {"99991|5#", {{99991, 5}}, 1},
        {"#", {}, 2},
    };
    for (const Row& row : rows) {
        engine::ScopedLogCapture log;
        const std::vector<ChestItemInfo> items = SceneCompleteReward::ParseRewards(row.text);
        ASSERT_EQ(items.size(), row.items.size()) << row.text;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].Id, row.items[i].first) << row.text;
            EXPECT_EQ(items[i].Num, row.items[i].second) << row.text;
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), row.warnings) << row.text;
    }
}

TEST_F(SceneCompleteRewardTest, ContinueCreditsOnceThenRunsTheCallbackAndCloses)
{
    // The balances are read first because the checks compare differences, whatever the booted
    // profile holds.
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t flowers = UserData::m_nFlower();
    SceneCompleteReward* dialog = SceneCompleteReward::ShowView("99991|100#99994|2");
    ASSERT_NE(dialog, nullptr);
    int called = 0;
    dialog->CloseCallback.Subscribe([&called] { ++called; });
    driver->StepSeconds(1.5f);
    EXPECT_EQ(UserData::m_nCoin(), coins) << "nothing is credited before the close";
    ASSERT_TRUE(driver->Tap(Ui("SceneCompleteReward/Frame/ClaimTran/ButContinue")));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(UserData::m_nFlower(), flowers + 2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(driver->IsActive(Ui("SceneCompleteReward"))) << "destroyed at once";
    EXPECT_NE(CommonHomeGetRewardTip::Existing(), nullptr) << "the items fly in";
    // Long enough for the fly-in to play, so a second credit or a second callback at its end would
    // show in the checks below.
    driver->StepSeconds(3.0f);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100) << "the fly-in credits nothing more";
    EXPECT_EQ(called, 1);
}

TEST_F(SceneCompleteRewardTest, HideClosesAfterItsAnimation)
{
    const std::int32_t coins = UserData::m_nCoin();
    SceneCompleteReward* dialog = SceneCompleteReward::ShowView("99991|7");
    int called = 0;
    dialog->CloseCallback.Subscribe([&called] { ++called; });
    driver->StepSeconds(1.5f);
    dialog->Hide();
    // Unlike a tap on the continue button, which runs the callback at once, Hide() leaves it until
    // the closing animation is over. The credit is checked only after that.
    EXPECT_EQ(called, 0);
    driver->StepSeconds(0.5f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(UserData::m_nCoin(), coins + 7);
}

class MoreFlowerTipTest : public home_test::HomeFixture {
protected:
    // MaxLevel is shared by all tests in the process. The member below saves it while the fixture
    // is constructed, before a test body can change it, and the destructor puts it back even when
    // an assertion ends the test early.
    ~MoreFlowerTipTest() override { UserData::MaxLevel = m_MaxLevel; }
    const std::int32_t m_MaxLevel = UserData::MaxLevel;
    // Also returns false when the button is not found, so a false result alone does not prove that
    // the tip is open.
    bool StartEnabled()
    {
        engine::GameObject* start = driver->Find(Ui("MoreFlowerTip/Frame/Bottom/BtnStart"));
        return start != nullptr && start->GetComponent<engine::Button>()->IsInteractable();
    }
};

TEST_F(MoreFlowerTipTest, OneTipClosedByItsButtonOrItsMask)
{
    for (const char* closer : {"MoreFlowerTip/Frame/BtnClose", "MoreFlowerTip/Mask"}) {
        MoreFlowerTip::ShowView();
        MoreFlowerTip* tip = MoreFlowerTip::Instance();
        ASSERT_NE(tip, nullptr);
        // The second call must keep the open tip, otherwise closing one would leave another behind
        // it.
        MoreFlowerTip::ShowView();
        EXPECT_EQ(MoreFlowerTip::Instance(), tip) << "one tip while it is open";
        driver->StepSeconds(0.5f);
        ASSERT_TRUE(driver->Tap(Ui(closer))) << closer;
        driver->StepSeconds(0.5f);
        EXPECT_EQ(MoreFlowerTip::Instance(), nullptr) << closer;
        EXPECT_EQ(driver->Find(Ui("MoreFlowerTip")), nullptr) << closer << ": destroyed";
    }
}

TEST_F(MoreFlowerTipTest, StartIsOffPastTheLastLevel)
{
    // With a last level of 10, 9 passed leaves level 10 to play and the button on; 10 passed would
    // mean level 11, so the button goes off.
    UserData::MaxLevel = 10;
    UserData::SetLevelPass(9);
    MoreFlowerTip::ShowView();
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(StartEnabled()) << "level 10 is still to play";
    // The first tip has to be gone before the next ShowView, which would otherwise keep the open
    // instance instead of building one for the new level count.
    MoreFlowerTip::HideView(nullptr);
    driver->StepSeconds(0.5f);
    UserData::SetLevelPass(10);
    MoreFlowerTip::ShowView();
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(StartEnabled());
    // The tap shows that the tip was really open when its start button read as off, and that it
    // can still be closed in that state.
    ASSERT_TRUE(driver->Tap(Ui("MoreFlowerTip/Frame/BtnClose")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(MoreFlowerTip::Instance(), nullptr);
}

} // namespace

namespace {

class DecorationTemplatesTest : public home_test::HomeFixture {};

TEST_F(DecorationTemplatesTest, EveryTemplateLoadsWithTheChildrenItsScreenBinds)
{
    struct Row {
        const char* path;
        std::vector<const char*> children;
    };
    // Child paths are relative to the template's root. Renaming or moving one of these objects in
    // a template breaks the lookup here; a row with no children only has to load without errors.
    const Row rows[] = {
        {"UIManager/DecorationUI/DecorationUIPanel",
         {"DecorateArea/DecoratePics", "DecorateArea/DecorateCapture", "DecorateArea/bgImg", "DecorateBut/Buttons",
          "DecorateBut/ButCancel", "DecorateBut/ButOk", "DecorateBut/Price/TxPrice", "ConfirmCancelBut/ButReturn",
          "ConfirmCancelBut/ButFight/Text", "ButTapToContinue/Text", "UnlockNew"}},
        {"UIManager/DecorationUI/DecoratePart", {"ImgMask", "EffMask", "ButClip"}},
        {"UIManager/DecorationUI/DecorateViewUIPanel", {"ImgBg"}},
        {"UIManager/DecorationUI/SceneCompleteReward",
         {"Mask", "Frame/ClaimTran/ButContinue", "Frame/StartTran", "Frame/EndTran", "Frame/LeftTran",
          "Frame/RightTran"}},
        {"UIManager/DecorationUI/MoreFlowerTip", {"Mask", "Frame/BtnClose", "Frame/Bottom/BtnStart"}},
        {"Effects/Ef_ZhuangBan", {}},
        {"Effects/Ef_Uinlock", {}},
    };
    for (const Row& row : rows) {
        engine::ScopedLogCapture log;
        std::string error;
        engine::GameObject* object =
            engine::Templates::Instantiate(row.path, &UIManager::Instance().Root()->GetGameObject(), &error);
        ASSERT_NE(object, nullptr) << row.path << ": " << error;
        for (const char* child : row.children) {
            EXPECT_NE(object->Find(child), nullptr) << row.path << " lacks " << child;
        }
        // One frame runs before the log is read, so that messages from the components' first
        // update are caught as well.
        driver->Step(1);
        EXPECT_FALSE(log.Contains("lacks")) << row.path;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << row.path;
        // Destroyed and stepped once so that one template's objects are gone before the next is
        // built under the same root.
        engine::Destroy(*object);
        driver->Step(1);
    }
    // The decoration screen's four colour buttons, each with its colour image.
    engine::GameObject* screen = engine::Instantiate("UIManager/DecorationUI/DecorationUIPanel", nullptr);
    ASSERT_NE(screen, nullptr);
    engine::GameObject* buttons = screen->Find("DecorateBut/Buttons");
    // Asserted before the loop, which would otherwise pass without checking anything if the
    // buttons were missing.
    ASSERT_EQ(buttons->ChildCount(), 4u);
    for (std::size_t i = 0; i < buttons->ChildCount(); ++i) {
        EXPECT_NE(buttons->GetChild(i)->Find("ImgColor"), nullptr);
    }
    // These sprites are looked up by name in the atlas, so a renamed picture shows up here and not
    // as a blank image on screen.
    for (const char* sprite : {"Decoration_4", "Decoration_4_1", "Theme_1", "Theme_2"}) {
        EXPECT_NE(SpritesTool::GetSpriteByName(sprite, "ThemeAtlas"), nullptr) << sprite;
    }
}

} // namespace
