// The home feature buttons: set-up per kind, the re-initialising message, one tap handler after any
// number of set-ups, and the chests opening the box view.
#include "home/MainUI_Home_But.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/ui/Image.h"
#include "foundation/notify/AppMessenger.h"
#include "rewards/OpenBoxView.h"
#include "services/GameConfig.h"
#include "services/ModelManager.h"
#include "shop/RemoveAdManager.h"
#include "shop/RemoveAdView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Relative to the UI root: Text() and Shown() take it as it is, while driver calls need Ui()
// around it.
constexpr const char* kLeft = "MainUI_Home/TopArea/LeftBtnList/";

// Puts up the home template alone, without MainUIPanel. No page sets the buttons up, so each test
// decides which of them are live and how often they are set up.
class HomeButtonTest : public home_test::HomeFixture {
protected:
    HomeButtonTest()
    {
        engine::Instantiate("UIManager/MainUI/MainUI_Home", driver->Find("UIManager/UIRootCanvas/Root"));
        driver->Step(1);
    }
    // Calling it again for the same path finds the component already there and only repeats the
    // set-up, which is how a test plays a second visit.
    MainUI_Home_But& Button(const std::string& path, Enum_MainHome_But kind)
    {
        MainUI_Home_But& button = driver->Find(Ui(kLeft + path))->GetOrAddComponent<MainUI_Home_But>();
        button.InitButByType(kind);
        return button;
    }
    // The explicit template argument keeps the message's parameter type equal to the enum that the
    // buttons listen with.
    static void Send(Enum_MainHome_But kind)
    {
        AppMessenger::Instance().Broadcast<Enum_MainHome_But>(static_cast<int>(MessageDefines::MainHome_But_Msg), kind);
    }
    // Counts listeners across the whole messenger, so tests compare it with an earlier reading
    // instead of expecting a fixed number.
    static std::size_t ButtonListeners()
    {
        return AppMessenger::Instance().ListenerCount(static_cast<int>(MessageDefines::MainHome_But_Msg));
    }
};

// The label shows the floors left out of five: floor 2 gives 5 - 2 = 3, and floor 5 gives 0.
// Highlight and badge depend on something being left, so at 0 both must go, while the button
// itself stays until the opening level rules it out.
TEST_F(HomeButtonTest, FreeCoinsAtTheLastFloorReadZeroOfFiveWithoutHighlightOrBadge)
{
    UserData::ActFreeCoinOpenLevel = 1;
    UserData::SetActFreeCoinCurFloor(2);
    Button("ButFreeCoin", Enum_MainHome_But::Em_ButFreeCoin);
    EXPECT_TRUE(Shown(std::string(kLeft) + "ButFreeCoin"));
    EXPECT_EQ(Text(std::string(kLeft) + "ButFreeCoin/Txt_count"), "3/5");
    EXPECT_TRUE(Shown(std::string(kLeft) + "ButFreeCoin/openNode"));
    EXPECT_EQ(Text(std::string(kLeft) + "ButFreeCoin/RedPoint/pointNum"), "3");

    UserData::SetActFreeCoinCurFloor(5);
    Send(Enum_MainHome_But::Em_ButFreeCoin);
    EXPECT_EQ(Text(std::string(kLeft) + "ButFreeCoin/Txt_count"), "0/5");
    EXPECT_FALSE(Shown(std::string(kLeft) + "ButFreeCoin/openNode"));
    EXPECT_FALSE(Shown(std::string(kLeft) + "ButFreeCoin/RedPoint"));

    UserData::ActFreeCoinOpenLevel = 9999;
    Send(Enum_MainHome_But::Em_ButFreeCoin);
    EXPECT_FALSE(Shown(std::string(kLeft) + "ButFreeCoin")) << "below the opening level";
}

// The floor is changed behind the button's back, so the label shows whether a set-up ran: it stays
// at 4/5 through messages meant for others and becomes 5 - 4 = 1/5 after Em_All.
TEST_F(HomeButtonTest, EmAllSetsEveryButtonUpAgainEmNoneAndOtherKindsNone)
{
    UserData::ActFreeCoinOpenLevel = 1;
    UserData::SetActFreeCoinCurFloor(1);
    MainUI_Home_But& coins = Button("ButFreeCoin", Enum_MainHome_But::Em_ButFreeCoin);
    MainUI_Home_But& wheel = Button("ButTurntable", Enum_MainHome_But::Em_ButTurntable);
    UserData::SetActFreeCoinCurFloor(4);
    for (Enum_MainHome_But kind :
         {Enum_MainHome_But::Em_None, Enum_MainHome_But::Em_ButTurntable, Enum_MainHome_But::Em_ButSale}) {
        Send(kind);
        EXPECT_EQ(Text(std::string(kLeft) + "ButFreeCoin/Txt_count"), "4/5") << static_cast<int>(kind);
    }
    Send(Enum_MainHome_But::Em_All);
    EXPECT_EQ(Text(std::string(kLeft) + "ButFreeCoin/Txt_count"), "1/5");
    // Em_All is only an address. A button must run its set-up with its own kind and not store the
    // message's value as its type.
    EXPECT_EQ(coins.m_emType, Enum_MainHome_But::Em_ButFreeCoin);
    EXPECT_EQ(wheel.m_emType, Enum_MainHome_But::Em_ButTurntable);
}

// A handler added on each set-up would make one tap act several times. The helper, the four rounds
// of a direct call plus a message, and the extra AddOrRemoveMsg together give ten chances to
// double something.
TEST_F(HomeButtonTest, RepeatedSetUpsKeepOneTapHandlerAndOneListener)
{
    UserData::SetLevelPass(20);
    // Read before the first set-up, so the button's own registration is the single difference
    // expected.
    const std::size_t before = ButtonListeners();
    MainUI_Home_But& wheel = Button("ButTurntable", Enum_MainHome_But::Em_ButTurntable);
    for (int i = 0; i < 4; ++i) {
        wheel.InitButByType(Enum_MainHome_But::Em_ButTurntable);
        Send(Enum_MainHome_But::Em_All);
    }
    wheel.AddOrRemoveMsg(true);
    EXPECT_EQ(wheel.TapHandlerCount(), 1u);
    EXPECT_EQ(ButtonListeners(), before + 1);
    engine::Destroy(wheel.GetGameObject());
    // The destruction is given a frame to go through before the listeners are counted.
    driver->Step(1);
    EXPECT_EQ(ButtonListeners(), before) << "a destroyed button stops listening";
}

// Removing adverts here sends no message, so the button is still on screen and can be tapped. The
// tap itself has to notice the change, hide the button and open nothing.
TEST_F(HomeButtonTest, TheRemoveAdsButtonHidesItselfWhenAdvertsWereRemovedElsewhere)
{
    UserData::SetLevelPass(GameConfig::MainUIUnlockRemoveAdAndAddCoin);
    Button("ButNoAd", Enum_MainHome_But::Em_ButNoAd);
    ASSERT_TRUE(Shown(std::string(kLeft) + "ButNoAd"));
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    ASSERT_TRUE(driver->Tap(Ui(std::string(kLeft) + "ButNoAd")));
    EXPECT_FALSE(Shown(std::string(kLeft) + "ButNoAd"));
    EXPECT_EQ(RemoveAdView::Instance(), nullptr) << "no offer once adverts are removed";

    Button("ButNoAd", Enum_MainHome_But::Em_ButNoAd);
    EXPECT_FALSE(Shown(std::string(kLeft) + "ButNoAd")) << "a new set-up keeps it hidden";
}

// Takes one chest from reached to claimed. It needs two chests in the list, because after the
// claim the bar measures progress towards the second.
TEST_F(HomeButtonTest, AReachedLevelChestOpensTheBoxViewAndCreditsOnClaim)
{
    ASSERT_TRUE(ModelManager::LevelChestList.has_value());
    ASSERT_GE(ModelManager::LevelChestList->size(), 2u);
    const LevelChestModel& first = ModelManager::LevelChestList->front();
    const LevelChestModel& second = ModelManager::LevelChestList->at(1);
    // One level past the first chest: enough to have reached it, and one step on the way to the
    // next.
    UserData::SetLevelPass(first.Level_Id + 1);
    MainUI_Home_But& chest = Button("ButLevelChestRoot/ButLevelChest", Enum_MainHome_But::Em_ButLevelChest);
    const std::string path = std::string(kLeft) + "ButLevelChestRoot/ButLevelChest";
    EXPECT_EQ(Text(path + "/RedPoint/pointNum"), "1");
    EXPECT_TRUE(Shown(path + "/openNode"));
    EXPECT_FLOAT_EQ(chest.m_ImgFill->FillAmount(), 1.0f);

    // Read before the tap, so a reward credited on opening instead of on claiming would show.
    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Ui(path)));
    OpenBoxView* view = OpenBoxView::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Param().has_value());
    EXPECT_FLOAT_EQ(view->Param()->JumpStartScale, 0.45f);
    EXPECT_FLOAT_EQ(view->Param()->JumpPower, 3.0f);
    EXPECT_EQ(UserData::m_nCoin(), coins) << "nothing before the claim";
    // Gives the view time to finish opening before the tap on its mask claims the reward.
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(Ui("OpenBoxView/Mask")));
    EXPECT_EQ(UserData::m_nCoin(), coins + first.GetRewardDit().at(99991));
    EXPECT_TRUE(UserData::bIsLevelChestModelRewarded(&first));
    EXPECT_FALSE(Shown(path + "/RedPoint")) << "set up again: nothing waits";
    // Progress runs from the first chest's level to the second's. With chests at 10 and 20 and
    // level 11 passed, it would be (11 - 10) / (20 - 10) = 0.1.
    const float expected = 1.0f / static_cast<float>(second.Level_Id - first.Level_Id);
    EXPECT_FLOAT_EQ(chest.m_ImgFill->FillAmount(), expected);
}

} // namespace
