// The home page: its template, the arrival (cached flowers, coins and lives time), the queue's start
// and finish, the decoration guide, the zero wait and the column scale.
#include "home/MainUI_Home.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/input/TapTargets.h"
#include "engine/ui/EventSystem.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "home/EnergyController.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "home/MainUI_Home_But.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/DialogSequnce.h"
#include "rewards/PopIconUtil.h"
#include "services/ConfigConstants.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/GameState.h"
#include "shop/RemoveAdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the page as the game opens it, through the MainUIPanel singleton. The cached flower
// and coin amounts are statics that outlive a test, so they are put to a known state before each
// one. Tests then drive the page from outside with broadcasts, events and stepped time, and read
// back labels, input state and recorded guide events.
class HomePageTest : public home_test::HomeFixture {
protected:
    // The base fixture is already built when this body runs. Components, scene and cached amounts
    // are all set here, before Open, because the page reads the cached amounts on arrival; a test
    // that wants other amounts sets them between this constructor and Open.
    HomePageTest()
    {
        RegisterGameComponents();
        GameData::CurScene = GameScene::Home;
        DecorateConfig::CacheFlowerNum = 0;
        DecorateConfig::CacheFlowerNumDirty = false;
        UserData::CacheAmassGoldNum = 0;
        // The handler writes into this fixture, so the subscription is kept as a member and ends
        // with it instead of outliving the vector it fills.
        m_Guide = AppArchitecture::Interface().RegisterEvent<EvtGuideStart>(
            [this](const EvtGuideStart& e) { guides.push_back(e); });
    }
    // The panel closes here, while the base fixture still exists, since a derived destructor runs
    // first. The flower statics are cleared after the close, so nothing the closing page does to
    // them carries over into the next test.
    ~HomePageTest() override
    {
        MainUIPanel::TryClose();
        DecorateConfig::CacheFlowerNum = 0;
        DecorateConfig::CacheFlowerNumDirty = false;
    }
    // Opens through the panel, so the fixed page and the home page come up together as they do in
    // play. isFirst separates the first entry from a later arrival. The reference belongs to the
    // panel and must not be used after MainUIPanel::TryClose.
    MainUI_Home& Open(bool isFirst)
    {
        MainUIPanel::Instance().InitMainUIPanel(isFirst);
        MainUI_Home* home = MainUIPanel::Instance().m_HomePage;
        EXPECT_NE(home, nullptr);
        return *home;
    }
    // Plays the part of the dialog queue's end: the page reacts to the broadcast alone, so a test
    // reaches that moment without showing a dialog.
    static void Finish() { AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::FinishDialog)); }
    // Also false when there is no current event system, so a passing EXPECT_FALSE means that taps
    // cannot get through, whichever the cause.
    static bool InputOn()
    {
        return engine::EventSystem::Current() != nullptr && engine::EventSystem::Current()->Enabled();
    }
    std::string Flowers() { return Text("MainUI_FixedPage/TopArea/ImgFlower/Txt"); }
    // n is the total wanted, not an amount to add: bAddItem takes a difference, so with 10 flowers
    // held SetFlowers(4) passes -6.
    static void SetFlowers(std::int32_t n) { UserData::bAddItem(99994, n - UserData::m_nFlower(), false); }

    std::vector<EvtGuideStart> guides;
    // Declared after guides on purpose: members are destroyed in reverse order, so the
    // subscription goes before the vector its handler pushes into.
    engine::ScopedSubscription m_Guide;
};

// Guards the link between template and code: a child renamed or moved in the template leaves its
// field unbound, which shows here rather than as a failure in some later test.
TEST_F(HomePageTest, ThePageBindsEveryButtonAndIconOfItsTemplate)
{
    MainUI_Home& home = Open(true);
    // The loops take the address of each field, so it is the page's own reference that is tested
    // and not a copy. A braced list needs a single element type, which is why the feature buttons
    // and the remaining parts go through two loops.
    for (const auto* field : {&home.m_StarChestBut, &home.m_GoldReserveBut, &home.m_ButNoAd, &home.m_TurnTableBut,
                              &home.m_DiscountGiftBut, &home.m_LevelChestBut, &home.m_SignUpBut, &home.m_ButFreeCoin}) {
        EXPECT_TRUE(*field);
    }
    for (const auto* field :
         {&home.m_TopArea,          &home.m_LeftBtnList,        &home.m_RightBtnList,   &home.m_PearlRushBtn,
          &home.m_ClimbingTowerBtn, &home.m_AirshipRaceBtn,     &home.m_HonorPassBtn,   &home.m_SoloRaceBtn,
          &home.m_PickOneBtn,       &home.m_LimitedTimePackBtn, &home.m_ThreeBoxBtn,    &home.m_ContinuousGiftBtn,
          &home.m_CarRaceBtn,       &home.m_HundredRaceBtn,     &home.m_TeamCollectBtn, &home.m_ConvertStoreBtn,
          &home.m_SpaceTripBtn,     &home.m_CardsCollectBtn,    &home.m_GiftPackBtn,    &home.m_ContinuousGiftBtnNew,
          &home.m_ButDecorate,      &home.mBtnDecorateTip}) {
        EXPECT_TRUE(*field);
    }
    EXPECT_NE(home.m_MainUITask, nullptr);
    EXPECT_EQ(home.GetSpaceTripButton(), home.m_SpaceTripBtn.Get());
    // The chests sit inside a holder object and it is the holder that is switched off, hence the
    // step to the parent. A bound field therefore says nothing about visibility. The space trip
    // button is checked on its own object instead.
    EXPECT_FALSE(home.m_StarChestBut->GetTransform().Parent()->GetGameObject().ActiveSelf()) << "built, hidden";
    EXPECT_FALSE(home.m_LevelChestBut->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(home.m_PearlRushBtn->GetTransform().Parent()->GetGameObject().ActiveSelf()) << "no event runs";
    EXPECT_FALSE(home.m_SpaceTripBtn->GetGameObject().ActiveSelf());

    // Showing the task panel has to push the side columns down to make room, and hiding it lets
    // them back up: y is -310 with the panel and -180 without. One column is read in each state.
    home.ShowOrHideTaskPanel(true);
    EXPECT_FLOAT_EQ(home.m_LeftBtnList->LocalPosition().y, -310.0f);
    home.ShowOrHideTaskPanel(false);
    EXPECT_FLOAT_EQ(home.m_RightBtnList->LocalPosition().y, -180.0f);
}

// Follows flowers won in a level from arrival to landing. The 10 held already include the 3
// cached, so the counter has to start at 10 - 3 = 7 and reach 10 only when the flight is over.
TEST_F(HomePageTest, CachedFlowersOfALaterArrivalFlyOnlyAfterTheQueueAndTheCounterCatchesUp)
{
    // Both amounts must be in place before Open, because the page works out its first counter
    // value while it is being set up.
    SetFlowers(10);
    DecorateConfig::CacheFlowerNum = 3;
    Open(false);
    driver->Step(1);
    EXPECT_EQ(Flowers(), "7") << "the counter first shows the cached flowers less";
    EXPECT_FALSE(InputOn());
    // 0.6 s is just past the 0.5 s block on input, while the queue has still not finished. That
    // separates the end of the block from the start of the flight.
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(InputOn()) << "0.5 s later";
    EXPECT_FALSE(CommonHomeGetRewardTip::IsShow()) << "nothing flies before the queue finishes";
    EXPECT_EQ(DecorateConfig::CacheFlowerNum, 3);

    Finish();
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow());
    // From here the dirty flag means flowers in the air, while the cached number is already 0. The
    // two have to be read together: zero cached flowers does not mean that the counter is up to
    // date.
    EXPECT_TRUE(DecorateConfig::CacheFlowerNumDirty);
    EXPECT_EQ(DecorateConfig::CacheFlowerNum, 0);
    // Kept for comparison: the second finish must leave the number of running flights exactly as
    // it was.
    const std::size_t flights = CommonHomeGetRewardTip::Instance().RunningFlights();

    // Two more flowers are cached while the first three are still flying. The finish drops them
    // from the cache without a flight of their own, which keeps one flight from starting on top of
    // another.
    DecorateConfig::CacheFlowerNum = 2;
    Finish();
    EXPECT_EQ(DecorateConfig::CacheFlowerNum, 0) << "a second finish while flowers fly only clears";
    EXPECT_EQ(CommonHomeGetRewardTip::Instance().RunningFlights(), flights);

    // The flight's length is not assumed; the dirty flag going down is the sign that it has ended.
    // The two further steps give the label time to take the final number.
    ASSERT_TRUE(driver->StepUntil([] { return !DecorateConfig::CacheFlowerNumDirty; }));
    driver->Step(2);
    EXPECT_EQ(Flowers(), "10");
}

// The flight runs in an overlay that can outlast the page. If its end depended on the page,
// closing home midway would leave the dirty flag set and the next arrival would start with a
// flight that never finishes.
TEST_F(HomePageTest, LeavingHomeWhileFlowersFlySettlesTheFlightWithoutThePage)
{
    SetFlowers(4);
    DecorateConfig::CacheFlowerNum = 4;
    Open(false);
    driver->StepSeconds(0.6f);
    Finish();
    // Has to hold before the close, or the later check on the flag would pass without any flight
    // having started.
    ASSERT_TRUE(DecorateConfig::CacheFlowerNumDirty);
    MainUIPanel::TryClose();
    driver->Step(3);
    EXPECT_FALSE(DecorateConfig::CacheFlowerNumDirty) << "the closed overlay settled the flight";
    EXPECT_EQ(MainUIPanel::Existing(), nullptr);
}

// Walks the three cases in order: a finish without flowers, the first finish with flowers, and a
// repeat. The stored DressGuide key is what carries the once-only rule from one finish to the
// next.
TEST_F(HomePageTest, TheDecorationGuideStartsOncePerInstallAndOnlyWithFlowers)
{
    Open(true);
    driver->StepSeconds(0.6f);
    // Flowers are set to 0 explicitly, so the first case does not depend on what the test profile
    // happens to hold.
    SetFlowers(0);
    Finish();
    EXPECT_TRUE(guides.empty()) << "no flowers";
    // A finish without flowers must not write the key, or the guide would be used up before the
    // player could ever follow it.
    EXPECT_FALSE(EncryptSet::HasKey("DressGuide"));

    SetFlowers(5);
    Finish();
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].Guide, GuideType::Decoration);
    // The event carries the object to point at, and it has to be the decorate button of the fixed
    // page, not the home page's own m_ButDecorate field.
    EXPECT_EQ(guides[0].Trans.Get(), MainUI_FixedPage::Instance().ButDecorate());
    EXPECT_EQ(EncryptSet::GetString("DressGuide", ""), "1");
    // Flowers are still 5 here, so only the stored key can hold the guide back.
    Finish();
    EXPECT_EQ(guides.size(), 1u);
}

// The cached time is turned into a stored end time when the page is set up. Comparing that end
// time across two set-ups shows a double credit, which the yes-or-no bIsEnergyViping would hide.
TEST_F(HomePageTest, CachedUnlimitedLivesTimeIsCreditedOnceAndCleared)
{
    // Cached before Open, because the set-up is what consumes it. The check on the next lines
    // makes sure that the unlimited time comes from this credit and was not already running.
    UserData::AddCacheEnergyNum(600);
    const bool vipBefore = EnergyController::Instance().bIsEnergyViping();
    EXPECT_FALSE(vipBefore);
    MainUI_Home& home = Open(true);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, 0);
    EXPECT_TRUE(EnergyController::Instance().bIsEnergyViping());
    // An unset key reads as an empty string, and std::stoll throws on one, so empty is taken as 0
    // first.
    const std::int64_t until = EncryptSet::GetString(EnergyController::kEnergyVipTimeKey, "").empty()
                                   ? 0
                                   : std::stoll(EncryptSet::GetString(EnergyController::kEnergyVipTimeKey, ""));
    // A second set-up of the same page finds the cache at 0 and must leave the end time alone;
    // crediting the 600 again would move it.
    home.InitPage(false, false);
    const std::int64_t again = EncryptSet::GetString(EnergyController::kEnergyVipTimeKey, "").empty()
                                   ? 0
                                   : std::stoll(EncryptSet::GetString(EnergyController::kEnergyVipTimeKey, ""));
    EXPECT_EQ(again, until) << "credited once";
}

// The side icons' animation waits for PopIconUtil::Delay and then turns input back on. With
// nothing popped that delay is 0, and even a zero-length wait would fire a frame later and cut the
// first entry's block short.
TEST_F(HomePageTest, WithNothingPoppedTheSideAnimationEndsAtOnceSoTheFirstEntryBlockHolds)
{
    Open(true);
    EXPECT_FALSE(InputOn()) << "the first entry's block";
    EXPECT_FLOAT_EQ(PopIconUtil::Delay, 0.0f);
    // Two frames are enough for a wait of zero to fire, so input that is still off proves that
    // none was started.
    driver->Step(2);
    EXPECT_FALSE(InputOn()) << "no zero-length wait turned it back on a frame later";
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(InputOn());
}

// Covers the hand-over from the workflow to the dialogs: the event goes in at one end, and offers
// come out as CheckDialog messages at the other.
TEST_F(HomePageTest, TheWorkflowsEndStartsTheHomeDialogQueue)
{
    // The queue is grouped before the event is sent, so there is an entry to offer.
    DialogSequnce::Instance().GroupDialogs();
    Open(true);
    int offers = 0;
    // The lambda writes to a local by reference, so the listener has to be removed before the test
    // returns. The token ties the delegate to this fixture, and the same delegate object is passed
    // to both AddListener and RemoveListener.
    engine::Delegate<void(DialogInfo*)> count =
        engine::Delegate<void(DialogInfo*)>::WithToken(this, [&offers](DialogInfo*) { ++offers; });
    AppMessenger::Instance().AddListener<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), count);
    AppArchitecture::Interface().SendEvent(EvtWorkflowHomeSeqFinish{});
    // At least one, not exactly one, as going on to further entries would offer those as well.
    EXPECT_GE(offers, 1) << "ResetSeq().CheckNext() offers the first entry";
    AppMessenger::Instance().RemoveListener<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), count);
}

// The coin counterpart of the flower arrival. Of 300 coins in the reserve 100 are cached, so the
// label starts at 300 - 100 = 200 and shows 300 when the icon lands. Input comes back earlier than
// that.
TEST_F(HomePageTest, CoinsAddedToTheReservePopInAfterTheQueueAndTheCountCatchesUpWhereTheyLand)
{
    UserData::m_nAmassGoldNum = 300;
    UserData::CacheAmassGoldNum = 100;
    MainUI_Home& home = Open(false);
    // Path() gives the full path, while Text() takes one below the UI root, so the root's length
    // is cut off the front before the label's name is added.
    const std::string count =
        home.m_GoldReserveBut->m_CoinAmassTip->GetGameObject().Path().substr(std::string(home_test::kUiRoot).size()) +
        "/coinAmassNum";
    EXPECT_EQ(Text(count), "200") << "the count leaves the cached coins out";
    driver->StepSeconds(0.6f);
    Finish();
    EXPECT_GT(PopIconUtil::Delay, 0.0f);
    EXPECT_FALSE(InputOn()) << "while the coin icon pops";
    EXPECT_TRUE(home.m_GoldReserveBut->m_PropsStartImg->GetGameObject().ActiveSelf());
    // The argument is worked out once, before time moves, so a later change to Delay cannot alter
    // this wait. The extra 0.05 s keeps the check clear of the exact moment at which input
    // returns.
    driver->StepSeconds(PopIconUtil::Delay + 0.05f);
    EXPECT_TRUE(InputOn()) << "back on after the pops' stagger";
    driver->StepSeconds(1.3f); // the pop lands
    // The cache is emptied and the label corrected by the landing, so both are checked only after
    // the further 1.3 s.
    EXPECT_EQ(UserData::CacheAmassGoldNum, 0);
    EXPECT_EQ(Text(count), "300");
    EXPECT_FALSE(home.m_GoldReserveBut->m_PropsStartImg->GetGameObject().ActiveSelf());
}

// The button's visibility is decided during set-up, so a purchase made elsewhere needs the
// notification to run that set-up again.
TEST_F(HomePageTest, RefreshMainActivitySetsTheRemoveAdsButtonUpAgain)
{
    // The level is raised to the unlock level first. Without it the button would be hidden from
    // the start and its disappearance would prove nothing.
    UserData::SetLevelPass(GameConfig::MainUIUnlockRemoveAdAndAddCoin);
    MainUI_Home& home = Open(true);
    ASSERT_TRUE(home.m_ButNoAd->GetGameObject().ActiveSelf());
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    EXPECT_FALSE(home.m_ButNoAd->GetGameObject().ActiveSelf());
}

// Every part a shown side button draws (its icon, countdown band, dot), by the button it belongs to.
void CollectDrawnParts(const engine::Transform& node, std::vector<engine::Rect>& parts)
{
    // An inactive node ends the walk for its whole subtree, as nothing below it is drawn. A fully
    // hidden button therefore yields an empty list, which the layout test relies on.
    if (!node.GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // Nodes without a screen rectangle or with no area add nothing themselves, yet their children
    // are still visited. Each rectangle is taken in by half a unit per side: neighbours at 0 to 20
    // and 20 to 40 become 0.5 to 19.5 and 20.5 to 39.5.
    if (auto rect = engine::TapTargets::ScreenRectOf(node.GetGameObject());
        rect && rect->width > 0 && rect->height > 0) {
        // Edges that only touch are not an overlap.
        parts.push_back(engine::Rect(rect->x + 0.5f, rect->y + 0.5f, rect->width - 1.0f, rect->height - 1.0f));
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        CollectDrawnParts(*node.GetChild(i), parts);
    }
}

// Forces on more buttons than play would show together, lets the layout settle, then compares
// drawn parts pair by pair. Separate parts are used instead of one box per button, so an empty
// corner between an icon and its dot does not count as an overlap.
TEST_F(HomePageTest, WithEveryButtonShownNoneReachesIntoAnotherTheTaskBarOrThePlayBar)
{
    MainUI_Home& home = Open(true);
    struct Shown {
        std::string name;
        std::vector<engine::Rect> parts;
        bool clearOfTheTaskBar = true;
    };
    std::vector<engine::Transform*> buttons;
    for (engine::Transform* column : {home.m_LeftBtnList.Get(), home.m_RightBtnList.Get()}) {
        ASSERT_NE(column, nullptr);
        for (std::size_t i = 0; i < column->ChildCount(); ++i) {
            engine::Transform* entry = column->GetChild(i);
            const std::string& name = entry->GetGameObject().Name();
            // The star and level chest holders are never shown.
            if (name == "ButStarRoot" || name == "ButLevelChestRoot") {
                continue;
            }
            entry->GetGameObject().SetActive(true);
            // Entries named with Root are holders around a button that has its own active flag.
            // Both have to be on before anything is drawn.
            if (name.ends_with("Root") && entry->ChildCount() > 0) {
                entry->GetChild(0)->GetGameObject().SetActive(true);
            }
            buttons.push_back(entry);
        }
    }
    // The columns place their children as frames run, so positions are read only after stepping.
    driver->Step(2);
    // Two columns of events (fourteen, more than the shipped configuration opens at once) stay clear of
    // the task bar; a third column may reach under its end.
    constexpr int kEventsClearOfTheTaskBar = 14;
    int events = 0;
    std::vector<Shown> shown;
    for (engine::Transform* entry : buttons) {
        Shown button{entry->GetGameObject().Name(), {}};
        CollectDrawnParts(*entry, button.parts);
        // A button whose own event hides it again while closed takes no place.
        if (button.parts.empty()) {
            continue;
        }
        if (entry->Parent() == home.m_RightBtnList.Get()) {
            // The count goes up only for right-column entries that draw something, since empty
            // ones were skipped above. Counts 0 to 13 give true, so the fifteenth visible event is
            // the first that may reach under the task bar.
            button.clearOfTheTaskBar = events++ < kEventsClearOfTheTaskBar;
        }
        shown.push_back(button);
    }
    // Keeps the comparison meaningful: with few or no buttons shown, the loops below would pass
    // without testing anything.
    ASSERT_GE(shown.size(), 18u);
    std::vector<std::pair<std::string, engine::Rect>> bars;
    for (const char* bar : {"MainUI_FixedPage/Level/ButPlay", "MainUI_FixedPage/Level/ButDecorate"}) {
        engine::GameObject* object = driver->Find(Ui(bar));
        ASSERT_NE(object, nullptr) << bar;
        // value() throws when a bar has no rectangle, so a missing bar fails the test instead of
        // dropping out of the comparison.
        bars.emplace_back(bar, engine::TapTargets::ScreenRectOf(*object).value());
    }
    engine::Transform* task = home.m_TopArea->Find("TaskArea");
    ASSERT_NE(task, nullptr);
    bars.emplace_back("TaskArea", engine::TapTargets::ScreenRectOf(task->GetGameObject()).value());
    // Starting b at a + 1 takes each pair once and never sets a button against itself, whose icon,
    // band and dot may well overlap.
    for (std::size_t a = 0; a < shown.size(); ++a) {
        for (const engine::Rect& part : shown[a].parts) {
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                for (const engine::Rect& other : shown[b].parts) {
                    EXPECT_FALSE(part.Overlaps(other)) << shown[a].name << " reaches into " << shown[b].name;
                }
            }
            for (const auto& [bar, rect] : bars) {
                // Only the task bar has the exception for late events; the play and decorate
                // buttons must stay clear of every entry.
                if (bar != "TaskArea" || shown[a].clearOfTheTaskBar) {
                    EXPECT_FALSE(part.Overlaps(rect)) << shown[a].name << " reaches into " << bar;
                }
            }
        }
    }
}

TEST_F(HomePageTest, TheColumnScaleFollowsTheScreensShape)
{
    struct Case {
        float width, height, scale;
    };
    // The scale depends on width divided by height. Up to 9:16, or 0.5625, it is 1, and from
    // 0.7625 it is 0.5. The value between fits a straight line: 3:4 is 0.75, and 1 - 0.5 * (0.75 -
    // 0.5625) / 0.2 = 0.53125.
    for (const Case& c : {Case{9.0f, 19.5f, 1.0f}, Case{9.0f, 16.0f, 1.0f}, Case{3.0f, 4.0f, 0.53125f},
                          Case{0.7625f, 1.0f, 0.5f}, Case{1.0f, 1.0f, 0.5f}}) {
        EXPECT_NEAR(MainUI_Home::ColumnScale(c.width, c.height), c.scale, 1e-5f) << c.width << ":" << c.height;
    }
}

} // namespace
