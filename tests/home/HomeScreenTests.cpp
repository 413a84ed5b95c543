// The home screen: the pages in three waves, the pager's snapping, tabs and indicator, the fixed bars'
// counters, caption and morph, the shop page's coin counter, the screen in another language, and the
// small screen utilities.
#include "tests/home/support/HomeFixture.h"

#include "engine/render/Screen.h"
#include "engine/text/Format.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycast.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/SpriteRef.h"
#include "home/I18n.h"
#include "home/MLCanvasScaler.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "home/MoveToTarget.h"
#include "home/NewSettingDialog.h"
#include "home/NotchAdaptation.h"
#include "home/PageView.h"
#include "home/ScriptTool.h"
#include "home/TransitionUIPanel.h"
#include "services/ConfigConstants.h"
#include "services/GameConfig.h"
#include "services/RemoteConfig.h"
#include "shop/MainUI_Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using home_test::HomeFixture;

// Common start of the paths below the pager, both for the pages in its scroll view and for the
// tabs in its bottom row.
constexpr const char* kPager = "MainUIPanel/PageView/";

class HomeScreenTest : public HomeFixture {
protected:
    HomeScreenTest()
    {
        // The scene has to be set before Instance() creates the panel, because a panel created
        // outside Home stays hidden.
        GameData::CurScene = GameScene::Home;
        home = &MainUIPanel::Instance();
        home->InitMainUIPanel(false);
        // Lets a little time pass so that building is under way; tests that need the shop page
        // wait longer themselves.
        driver->Step(2);
    }
    ~HomeScreenTest() override { MainUIPanel::TryClose(); }

    PageView& Pager() { return *home->mPageView; }
    engine::LoopListView& List() { return *Pager().m_LoopListView; }
    MainUI_FixedPage& Bars() { return *MainUI_FixedPage::Existing(); }
    engine::Vector2 Centre() { return {360.0f, 640.0f}; }
    /// Drags the pages by dx over frames, then holds still for holdFrames before letting go.
    void DragPages(float dx, int frames, int holdFrames, float startX = 360.0f)
    {
        // The pointer moves in equal parts: dx = -200 over 3 frames gives about -67, -133 and
        // -200. Holding repeats the last position, so the drag has no speed left at release; with
        // no hold it ends as a flick.
        const engine::Vector2 from(startX, 640.0f);
        driver->PointerDown(from);
        for (int i = 1; i <= frames; ++i) {
            driver->PointerMove({from.x + dx * static_cast<float>(i) / static_cast<float>(frames), from.y});
        }
        for (int i = 0; i < holdFrames; ++i) {
            driver->PointerMove({from.x + dx, from.y});
        }
        driver->PointerUp({from.x + dx, from.y});
    }
    /// The page the pages rest on (the list's scroll over the page width).
    float RestingPage() { return List().ScrollDistance() / 720.0f; }

    MainUIPanel* home = nullptr;
};

TEST_F(HomeScreenTest, TheScreenOpensOnTheHomePageAndBuildsTheOtherPagesInWaves)
{
    // The fixture has already opened a panel. It is closed and given a frame to go, so that the
    // waves can be watched from their start.
    MainUIPanel::TryClose();
    driver->Step(1);
    home = &MainUIPanel::Instance();
    home->InitMainUIPanel(false);
    // The home page is there as soon as Init returns. Ranks follow within 0.04 s, shop and areas
    // within 0.08 s, so the other page pointers may be null until then.
    EXPECT_NE(home->m_HomePage, nullptr);
    EXPECT_EQ(home->m_RankPage, nullptr);
    EXPECT_EQ(home->m_ShopPage, nullptr);
    driver->Step(2, 0.02f); // 0.04 s
    EXPECT_NE(home->m_RankPage, nullptr);
    EXPECT_TRUE(Shown(std::string(kPager) + "ScrollView/Viewport/Content/Page3/MainUI_Rank"));
    EXPECT_EQ(home->m_ShopPage, nullptr);
    EXPECT_EQ(home->m_AreasPage, nullptr);
    driver->Step(2, 0.02f); // 0.08 s
    ASSERT_NE(home->m_ShopPage, nullptr);
    EXPECT_NE(home->m_AreasPage, nullptr);
    EXPECT_TRUE(home->m_ShopPage->m_CoinTrans);
    EXPECT_EQ(home->m_nShowingPage, MainUIPanel::kHomePage);
    // The shop and areas pages have lower indices than the home page; building them late must not
    // shift the list away from page 2.
    EXPECT_FLOAT_EQ(RestingPage(), 2.0f);
    EXPECT_TRUE(home->m_ItemTargetPoint);
    EXPECT_EQ(home->GetHomeBtn(), Pager().GetHomeDot());
    ASSERT_EQ(Pager().Dots().size(), 5u);
    EXPECT_TRUE(Pager().Dots()[2]->IsSelected());
    EXPECT_FLOAT_EQ(Pager().SnapMinX(), -250.0f) << "the 720 tab row less 220";
    EXPECT_FLOAT_EQ(Pager().m_TransSnap->AnchoredPosition().x, 0.0f) << "the indicator under the home tab";
    EXPECT_EQ(Bars().m_Trans->GetGameObject().Parent()->Name(), "Root");
}

TEST_F(HomeScreenTest, TheScreenReadOutsideHomeExistsButStaysHidden)
{
    MainUIPanel::TryClose();
    driver->Step(1);
    // Existing() only looks and returns null when there is no panel, whereas Instance() further
    // down creates one.
    EXPECT_EQ(MainUIPanel::Existing(), nullptr);
    EXPECT_EQ(MainUIPanel::Existing() == nullptr ? engine::Vector3(0, 0, 0) : engine::Vector3(1, 1, 1),
              engine::Vector3(0, 0, 0));
    GameData::CurScene = GameScene::Game;
    MainUIPanel& hidden = MainUIPanel::Instance();
    EXPECT_FALSE(hidden.GetGameObject().ActiveSelf());
    // The scene is static data that outlives this test, so it is put back to Home.
    GameData::CurScene = GameScene::Home;
}

TEST_F(HomeScreenTest, JumpsWaitForScrollingToBeAllowedButTabTapsAlwaysSwitch)
{
    // Gives the last wave time to finish, so that no page is still being built while the jumps are
    // checked.
    driver->StepSeconds(0.2f);
    home->EnablePageScroll(false);
    // The jump is dropped, not kept for later: a full second on, the home page is still shown and
    // the list has not moved.
    home->JumpToTargetPage(0);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(home->m_nShowingPage, 2);
    EXPECT_FLOAT_EQ(RestingPage(), 2.0f);
    EXPECT_FALSE(List().GetScrollRect()->Enabled());

    // A tab tap does not ask whether scrolling is allowed, so it turns to page 3 although the
    // scroll rect is still disabled.
    ASSERT_TRUE(driver->Tap(Ui(std::string(kPager) + "PageBottom/DotRoot/Dot3")));
    driver->StepSeconds(1.0f);
    EXPECT_EQ(home->m_nShowingPage, 3);
    EXPECT_FLOAT_EQ(RestingPage(), 3.0f);
    EXPECT_TRUE(Pager().Dots()[3]->IsSelected());
    EXPECT_FALSE(Pager().Dots()[2]->IsSelected());
    EXPECT_FALSE(driver->Tap(Ui(std::string(kPager) + "PageBottom/DotRoot/Dot4"))) << "the empty page's tab";

    home->EnablePageScroll(true);
    // With scrolling allowed again, this jump goes through and ends on the areas page, index 1.
    home->JumpToDecorateEdit(7);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(home->m_nShowingPage, 1);
    EXPECT_FLOAT_EQ(RestingPage(), 1.0f);
}

TEST_F(HomeScreenTest, SwitchesSnapFasterTheFurtherTheyGoAndTheShownPageKeepsItsTabs)
{
    struct Row {
        std::int32_t from;
        std::int32_t to;
        float speed;
    };
    // The speed is 50 for each page crossed and at least 50: 3 to 1 gives 100, 3 to 0 gives 150,
    // and 2 to 2 still gets 50. Asking for page 4 from page 3 crosses one page and gets 50.
    for (const Row& row : {Row{2, 2, 50.0f}, Row{2, 3, 50.0f}, Row{3, 1, 100.0f}, Row{3, 0, 150.0f}, Row{0, 3, 150.0f},
                           Row{3, 4, 50.0f}}) {
        // Puts the pager on the starting page of the row, so that no row depends on where the one
        // before ended.
        Pager().TurnPage(row.from);
        // A changed look shows whether the tab update runs again.
        Pager().Dots()[static_cast<std::size_t>(row.from)]->ShowSelected(false);
        Pager().SwitchPage(row.to);
        EXPECT_FLOAT_EQ(List().SnapMaxSpeed(), row.speed) << row.from << " -> " << row.to;
        // Index 4 is the empty page, on which the pager does not settle, so a switch to 4 ends on
        // 3.
        const std::int32_t settled = std::min(row.to, 3);
        EXPECT_EQ(Pager().NowPage(), settled);
        // Going from 2 to 3 runs the tab update and selects tab 3. For 2 to 2, and for 3 to 4
        // which ends on 3, nothing changes pages, so the selection cleared by hand stays cleared.
        EXPECT_EQ(Pager().Dots()[static_cast<std::size_t>(settled)]->IsSelected(), row.from != settled)
            << "the page already shown does not update its tabs";
        driver->StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(RestingPage(), static_cast<float>(settled)) << row.from << " -> " << row.to;
    }
}

TEST_F(HomeScreenTest, ASlowReleaseSnapsBackAndAFlickTurnsOnePageButNeverOntoTheEmptyPage)
{
    // 250 of 720 is 0.35 of a page. Without speed at release the nearest page wins, which is still
    // 2.
    DragPages(-250.0f, 20, 30); // slowly a third of the way to the ranks page, then still
    driver->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(RestingPage(), 2.0f);

    // 200 of 720 is only 0.28 of a page, less than the slow drag before. It turns the page because
    // of its speed, not its distance.
    DragPages(-200.0f, 3, 0); // a flick towards the ranks page
    driver->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(RestingPage(), 3.0f);
    EXPECT_EQ(home->m_nShowingPage, 3);

    DragPages(-600.0f, 3, 0); // a long flick from the ranks page: the empty page is not settled on
    driver->StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(RestingPage(), 3.0f);
    EXPECT_EQ(home->m_nShowingPage, 3);

    // Starting at 40 lets the finger end at 690, inside the 720 wide screen; from the default 360
    // it would run off the edge. The drag takes 3.0 to about 2.1, and the flick must not add
    // another page.
    DragPages(650.0f, 3, 0, 40.0f); // a long flick back, 0.9 of a page: to the nearest page, no further
    driver->StepSeconds(1.5f);
    EXPECT_EQ(home->m_nShowingPage, 2);
    EXPECT_FLOAT_EQ(RestingPage(), 2.0f);
    // 150 of 720 moves 2.0 to about 1.8, where the nearest page would still be 2; the flick
    // carries it on to 1.
    DragPages(150.0f, 3, 0); // a short one still turns the page
    driver->StepSeconds(1.5f);
    EXPECT_EQ(home->m_nShowingPage, 1);
    EXPECT_FLOAT_EQ(RestingPage(), 1.0f);
}

// ----- the fixed bars -----

TEST_F(HomeScreenTest, TheCountersFollowTheMessengerAndLivesAtTheCapReadFull)
{
    // The captions below are compared with English words, so the language is fixed first.
    I18n::SetLanguage(LanguageType::EN);
    SetCoins(1234);
    // The counter reads the coins again when it hears this message, which the test sends itself.
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), 99991);
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgCoin/Txt"), "1234");
    // No message is sent by hand here: adding the item must by itself bring the flower counter and
    // the decorate button's tip up to date.
    UserData::bAddItem(99994, 3, true);
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgFlower/Txt"), "3");
    EXPECT_TRUE(Shown("MainUI_FixedPage/Level/ButDecorate/ImageTip"));

    Bars().RefreshEnergy(GameConfig::EnergyMax(), 0);
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgLife/TxtTime"), "Full");
    EXPECT_FALSE(Shown("MainUI_FixedPage/TopArea/ImgLife/ButClick"));
    // The second argument is the time left in seconds: 125 is 2 minutes and 5 seconds, shown as
    // "02:05". Below the cap the click area comes back.
    Bars().RefreshEnergy(2, 125);
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgLife/Txt"), "2");
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgLife/TxtTime"), "02:05");
    EXPECT_TRUE(Shown("MainUI_FixedPage/TopArea/ImgLife/ButClick"));
    // While lives are unlimited the number is blank, the icon changes and the click area is
    // hidden, whatever RefreshEnergy showed before.
    Bars().EnergyVIP(3600);
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgLife/Txt"), "");
    EXPECT_EQ(Bars().m_LifeIcon->GetSprite()->name, "life_infinite");
    EXPECT_FALSE(Shown("MainUI_FixedPage/TopArea/ImgLife/ButClick"));

    // The player has 3 flowers and 2 of them are held back for the flight, so the bar starts from
    // 1. The number is static and is cleared afterwards.
    DecorateConfig::CacheFlowerNum = 2;
    Bars().BackHomeSequence(false);
    EXPECT_EQ(Text("MainUI_FixedPage/TopArea/ImgFlower/Txt"), "1") << "the flowers still to fly in";
    DecorateConfig::CacheFlowerNum = 0;
}

TEST_F(HomeScreenTest, ThePlayCaptionShowsTheLevelOrComingSoonAndTheDifficultyPicksTheSprites)
{
    I18n::SetLanguage(LanguageType::EN);
    const std::int32_t maxLevel = UserData::MaxLevel;
    // Puts the last level just below the one to play: with level 12 to play the maximum becomes
    // 11, and the caption has no level to offer. The real maximum is kept above and put back
    // before the second half.
    UserData::MaxLevel = UserData::PlayLevel() - 1;
    Bars().OnBattlePassStateChange();
    EXPECT_EQ(Text("MainUI_FixedPage/Level/ButPlay/startLabel"), "Coming Soon");
    EXPECT_FALSE(Shown("MainUI_FixedPage/Level/ButPlay/endLabel"));
    EXPECT_TRUE(driver->Tap(Ui("MainUI_FixedPage/Level/ButPlay"))) << "the level run refuses it";
    UserData::MaxLevel = maxLevel;
    Bars().OnBattlePassStateChange();
    EXPECT_EQ(Text("MainUI_FixedPage/Level/ButPlay/startLabel"), "LEVEL " + std::to_string(UserData::PlayLevel()));
    EXPECT_EQ(Text("MainUI_FixedPage/Level/ButPlay/endLabel"), std::to_string(UserData::PlayLevel()));

    struct Row {
        std::int32_t mark;
        std::int32_t d;
    };
    SpriteRef& sprites = *Bars().m_SpriteRef;
    // An assertion and not an expectation, because the sprite lookups below rely on these indices.
    ASSERT_EQ(sprites.SpriteCount(), 11);
    auto* background = Bars().m_ButPlay->GetGameObject().GetComponent<engine::Image>();
    // PageScrowMoving gets an offset and this range. The offset runs from 0 on the home page to -r
    // on the areas page, so u = 1 + offset / r falls from 1 to 0; -0.85r gives 0.15.
    const float r = Pager().SnapMaxX() * 0.5f;
    // Each mark picks a sprite d, the narrow background, and d + 4, the wide one. Mark 3 gives
    // sprites 2 and 6, mark -1 gives 0 and 4, mark 1 gives 1 and 5.
    for (const Row& row : {Row{3, 2}, Row{-1, 0}, Row{1, 1}}) {
        Bars().hardLevel = row.mark;
        Bars().PageScrowMoving(0.0f, r);
        EXPECT_EQ(background->GetSprite(), sprites.GetSprite(row.d + 4)) << row.mark;
        Bars().PageScrowMoving(-r, r);
        EXPECT_EQ(background->GetSprite(), sprites.GetSprite(row.d)) << "the narrow one, shrunk";
        // Close to the narrow end the icon is active, and its sprite is number 8 for all three
        // marks.
        Bars().PageScrowMoving(-0.85f * r, r); // u = 0.15: the play icon shows
        EXPECT_EQ(Bars().m_ImgPlay->GetSprite(), sprites.GetSprite(8)) << "the icon is set with the caption";
        EXPECT_TRUE(Bars().m_ImgPlay->GetGameObject().ActiveSelf());
    }
}

TEST_F(HomeScreenTest, DraggingToTheAreasPageShrinksThePlayButtonAndSlidesTheBars)
{
    const float r = Pager().SnapMaxX() * 0.5f;
    // Taken from the bars and not written as a number, so the check holds whatever width the
    // template gives the button.
    const float wide = Bars().originalWidth;
    Bars().PageScrowMoving(0.0f, r);
    EXPECT_FLOAT_EQ(Bars().m_ButPlayRect->SizeDelta().x, wide);
    EXPECT_FLOAT_EQ(Bars().m_StartLabel->GetColor().a, 1.0f);

    // A real page turn has to drive the bars through the whole range, down to u = 0: the narrow
    // width, the end label in place of the start label and no decorate button.
    home->JumpToTargetPage(1);
    driver->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Bars().m_ButPlayRect->SizeDelta().x, 135.0f);
    EXPECT_FLOAT_EQ(Bars().m_ButPlay->LocalPosition().x, 275.0f);
    EXPECT_FLOAT_EQ(Bars().m_StartLabel->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(Bars().m_EndLabel->GetColor().a, 1.0f);
    EXPECT_TRUE(Bars().m_EndLabel->GetGameObject().GetComponent<engine::Outline>()->Enabled());
    EXPECT_FLOAT_EQ(Bars().m_ButDecorate->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Bars().m_TopArea->LocalPosition().x, 0.0f) << "the bars stay in place on the areas page";
    EXPECT_TRUE(Bars().m_bEnter);

    home->JumpToTargetPage(0);
    driver->StepSeconds(1.0f);
    // The bars move by one page width of 720 along with the pages: to the right when the shop page
    // comes in, to the left for the ranks page.
    EXPECT_FLOAT_EQ(Bars().m_TopArea->LocalPosition().x, 720.0f) << "and slide away with the shop page";
    home->JumpToTargetPage(3);
    driver->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Bars().m_TopArea->LocalPosition().x, -720.0f);
    // Coming back has to undo all of it: position, width and the entered flag.
    home->JumpToTargetPage(2);
    driver->StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Bars().m_TopArea->LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Bars().m_ButPlayRect->SizeDelta().x, wide);
    EXPECT_FALSE(Bars().m_bEnter);

    // Half-way: u = 0.5, the decorate button slid to -360 and gone; the start label half faded.
    Bars().PageScrowMoving(-0.5f * r, r);
    EXPECT_NEAR(Bars().m_ButDecorate->LocalPosition().x, -360.0f, 1e-3f);
    // The start label does not fade evenly: its alpha is 1 at u = 1, still 0.75 at u = 0.5 and 0
    // at u = 0.
    EXPECT_NEAR(Bars().m_StartLabel->GetColor().a, 0.75f, 1e-5f);
    EXPECT_NEAR(Bars().m_ButDecorate->GetGameObject().GetComponent<engine::FadeGroup>()->Alpha(), 0.25f, 1e-5f);
}

TEST_F(HomeScreenTest, TheTopBarRunsAlongTheTopUnderDialogsUntilADialogRaisesIt)
{
    auto* canvas = Bars().m_TopArea->GetGameObject().GetComponent<engine::Canvas>();
    const auto* top = engine::RectTransform::Of(Bars().m_TopArea->GetGameObject());
    ASSERT_NE(top, nullptr);
    // Corner 1 gives the top edge and corner 2 the right edge, which must meet 1280 and 720 in
    // screen pixels.
    const auto corners = top->GetWorldCorners();
    const engine::Camera* camera = canvas->EventCamera();
    EXPECT_NEAR(engine::RectTransformUtility::WorldToScreenPoint(camera, corners[1]).y, 1280.0f, 0.5f);
    EXPECT_NEAR(engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]).x, 720.0f, 0.5f);

    // What a tap at the settings button reaches: the button itself, then the dialog over the bar.
    const std::string setting = "UIManager/UIRootCanvas/Root/MainUI_FixedPage/TopArea/ButSetting";
    const std::optional<engine::Vector2> point = driver->ScreenPointOf(setting);
    // Must hold before the lambda below is called, since that reads the point without checking it
    // again.
    ASSERT_TRUE(point.has_value());
    // Names the front object under the point, or gives an empty string when nothing is hit, so
    // that a miss shows as a failed comparison and no null object is read.
    auto topmost = [&] {
        const auto hits = engine::UiRaycast::All(*point);
        return hits.empty() || !hits.front().gameObject ? std::string() : hits.front().gameObject->Path();
    };
    EXPECT_EQ(topmost(), setting);
    NewSettingDialog::ShowView();
    driver->StepSeconds(0.5f);
    // rfind with position 0 tests for a prefix: some part of the dialog must be in front, no
    // matter which one.
    EXPECT_EQ(topmost().rfind("UIManager/UIRootCanvas/Root/NewSettingDialog/", 0), 0u) << topmost();

    // Kept because -1 stands for "back to the bar's own order" and is not itself an order; the
    // check below compares with this value.
    const int own = canvas->SortingOrder();
    ScriptTool::ChangeMainUIFixedPageTopAreaOrder(31);
    EXPECT_EQ(canvas->SortingOrder(), 31);
    EXPECT_EQ(topmost(), setting) << "raised over the dialog";
    ScriptTool::ChangeMainUIFixedPageTopAreaOrder(-1);
    EXPECT_EQ(canvas->SortingOrder(), own);
    EXPECT_NE(topmost(), setting) << "back under the dialog";
}

// ----- the shop page and the languages -----

TEST_F(HomeScreenTest, TheShopPageCounterShowsThePlayersCoinsAndFollowsThem)
{
    const std::string counter =
        std::string(kPager) + "ScrollView/Viewport/Content/Page0/MainUI_Shop/ImgTop/ImgCoin/Txt";
    MainUIPanel::TryClose();
    driver->Step(1);
    // The coins are set while no panel exists, so the first reading shows what the page fetches as
    // it is built, without the help of a message.
    SetCoins(5000);
    home = &MainUIPanel::Instance();
    home->InitMainUIPanel(false);
    driver->StepSeconds(0.2f); // the shop page comes with the last wave
    ASSERT_NE(home->m_ShopPage, nullptr);
    EXPECT_EQ(Text(counter), "5000");
    SetCoins(4200);
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), 99991);
    EXPECT_EQ(Text(counter), "4200");
    MainUIPanel::TryClose();
    // Gives the closed page time to go. The broadcast after it has no expectation of its own: the
    // test passes if no listener of the old page runs.
    driver->Step(2);
    // The closed page no longer listens: a change after it is gone reaches nothing.
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), 99991);
}

TEST_F(HomeScreenTest, InJapaneseTheTabsCaptionAndShopTitleReadTheJapaneseTable)
{
    struct Row {
        const char* path;
        const char* key;
    };
    const std::vector<Row> rows = {
        {"PageBottom/DotRoot/Dot0/Move/TxtName", "Tab_Shop"},
        {"PageBottom/DotRoot/Dot1/Move/TxtName", "Tab_Areas"},
        {"PageBottom/DotRoot/Dot2/Move/TxtName", "Tab_Home"},
        {"PageBottom/DotRoot/Dot3/Move/TxtName", "Tab_Ranks"},
        {"ScrollView/Viewport/Content/Page0/MainUI_Shop/TxtTitle", "Shop_Title"},
    };
    // The shop title is among the rows, so the last wave must have been built before the texts are
    // read.
    driver->StepSeconds(0.2f);
    I18n::SetLanguage(LanguageType::EN);
    // The English texts are kept for a second comparison. Matching the Japanese table alone would
    // not show that the text changed if a table held the same word in both languages.
    std::vector<std::string> english;
    for (const Row& row : rows) {
        english.push_back(Text(std::string(kPager) + row.path));
    }
    EXPECT_EQ(english[0], "Shop");
    EXPECT_EQ(english[3], "Ranks");
    I18n::SetLanguage(LanguageType::JP); // the shown screen follows the switch
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(Text(std::string(kPager) + rows[i].path), I18n::GetValue(rows[i].key));
        EXPECT_NE(Text(std::string(kPager) + rows[i].path), english[i]);
    }
    // The caption carries the level number inside a translated pattern, so it is refreshed here
    // and compared with the pattern filled in the same way.
    Bars().OnBattlePassStateChange();
    EXPECT_EQ(Text("MainUI_FixedPage/Level/ButPlay/startLabel"),
              engine::Format(I18n::GetValue("Level_Num"), UserData::PlayLevel()));
}

// ----- the small utilities -----

TEST(ScreenFitTest, TheRelativelyNarrowerDimensionDecidesTheMatch)
{
    const engine::Vector2 reference(720.0f, 1280.0f);
    EXPECT_EQ(MLCanvasScaler::MatchFor(1080.0f, 2400.0f, reference), 0.0f) << "1.5 < 1.875: match the width";
    // 1536 / 720 is about 2.13 and 2048 / 1280 is 1.6, so here the height has the smaller ratio.
    EXPECT_EQ(MLCanvasScaler::MatchFor(1536.0f, 2048.0f, reference), 1.0f) << "a tablet matches the height";
}

TEST_F(HomeScreenTest, ANotchOfThirtyPixelsMovesTheObjectDown)
{
    struct Row {
        float notch;
        float y;
    };
    // The limit includes 30 itself: a notch of 29 leaves the object at 100, one of 30 lowers it by
    // 50.
    for (const Row& row : {Row{29.0f, 100.0f}, Row{30.0f, 50.0f}}) {
        // The safe area is set before the component is added, so that the component meets the new
        // notch from its first frame.
        driver->SetSafeArea(engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                                         static_cast<float>(engine::Screen::Height()) - row.notch));
        engine::GameObject& object = engine::GameObject::Create("Notched");
        object.GetTransform().SetLocalPosition(engine::Vector3(0.0f, 100.0f, 0.0f));
        object.AddComponent<NotchAdaptation>();
        driver->Step(2);
        EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, row.y) << row.notch;
        engine::Destroy(object);
    }
}

TEST_F(HomeScreenTest, AMovingTargetIsMetAtTheEndTimeAndNoTimeArrivesAtOnce)
{
    engine::GameObject& target = engine::GameObject::Create("Target");
    engine::GameObject& mover = engine::GameObject::Create("Mover");
    int done = 0;
    // The two times add up to 0.6 s, which is 36 frames of 1/60 s, the length of the loop below.
    mover.AddComponent<MoveToTarget>().SetMoveToTarget(0.1f, 0.5f, &target.GetTransform(), [&done] { ++done; });
    for (int frame = 0; frame < 36; ++frame) {
        // The target ends at x = 350 in the last frame. A path fixed at the start would miss it,
        // so the mover has to follow the target's current position.
        target.GetTransform().SetPosition(engine::Vector3(10.0f * static_cast<float>(frame), 5.0f, 0.0f));
        driver->Step(1, 1.0f / 60.0f);
    }
    EXPECT_EQ(done, 1);
    EXPECT_NEAR((mover.GetTransform().Position() - target.GetTransform().Position()).Magnitude(), 0.0f, 1e-2f)
        << "met in the frame its time ran out, though the target kept moving";

    auto& instant = engine::GameObject::Create("Instant").AddComponent<MoveToTarget>();
    // With both times zero the move ends inside the call: the callback has run and the positions
    // match before any frame is stepped.
    instant.SetMoveToTarget(0.0f, 0.0f, &target.GetTransform(), [&done] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(instant.GetTransform().Position(), target.GetTransform().Position());
}

TEST_F(HomeScreenTest, TheTransitionCoverFollowsTheMessenger)
{
    // Creates the cover hidden. It has to exist before the messages are sent, as it is the
    // listener that shows and hides itself.
    TransitionUIPanel::Preload();
    ASSERT_NE(TransitionUIPanel::Instance(), nullptr);
    EXPECT_FALSE(Shown("TransitionUIPanel"));
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::ShowTransition));
    EXPECT_TRUE(Shown("TransitionUIPanel"));
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::HideTransition));
    EXPECT_FALSE(Shown("TransitionUIPanel"));
    // After this the instance is null and the last message must find no listener; that broadcast
    // passes by simply returning.
    TransitionUIPanel::Destroy();
    EXPECT_EQ(TransitionUIPanel::Instance(), nullptr);
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::ShowTransition)); // nobody listens
}

} // namespace
