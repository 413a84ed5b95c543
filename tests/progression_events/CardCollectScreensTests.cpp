// The collection's screens: the entry button's dot and end, the main screen's progress, tiles and
// completion box, the theme view's faces, placeholders and enlarged card, the star exchange at and
// below a price, the theme completion dialog paying one theme per step, and the completion reward paid
// once whichever screen offers it.
#include "progression_events/card_collection/CardCollectButton.h"
#include "progression_events/card_collection/CardCollectCompletePanel.h"
#include "progression_events/card_collection/CardCollectDetailPanel.h"
#include "progression_events/card_collection/CardCollectItem.h"
#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectStarsPanel.h"
#include "progression_events/card_collection/CardCollectUserInfo.h"
#include "progression_events/card_collection/CardThemeCompletePanel.h"
#include "tests/progression_events/support/CardsFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/ActivityViewManager.h"
#include "home/I18n.h"
#include "rewards/OpenBoxView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cards_test::CardsTest;

// The constants below are built from this one. Within a file they are initialised from top to
// bottom, so it has to stay first.
const std::string kScreensRoot = "UIManager/UIRootCanvas/Root/";
const std::string kScreensMain = kScreensRoot + "CardCollectMainPanel/Frame/";
const std::string kScreensDetail = kScreensRoot + "CardCollectDetailPanel/Frame/";
const std::string kScreensStars = kScreensRoot + "CardCollectStarsPanel/Frame/";
// Stops above Frame because the mask that takes the taps, Go_mask, is a sibling of Frame.
const std::string kScreensThemeDone = kScreensRoot + "CardThemeCompletePanel/";

// Each test prepares the player's record and saves it, opens a screen, and reads back labels,
// widths and visibility by path. Cards().Load() is used afterwards to tell what was stored from
// what merely stands in memory.
class CardScreensTest : public CardsTest {
protected:
    // The default running config is stored last; a test that needs other rewards or another end
    // time stores its own over it.
    CardScreensTest()
    {
        MakeCardsReady();
        Cards().Load();
        I18n::Init();
        Store(RunningConfig());
    }
    float Width(const std::string& path) const
    {
        // The path must exist and lead to a RectTransform: the reference cast throws std::bad_cast
        // for another kind of transform.
        return dynamic_cast<engine::RectTransform&>(driver->Find(path)->GetTransform()).SizeDelta().x;
    }
    bool Shown(const std::string& path) const
    {
        engine::GameObject* found = driver->Find(path);
        // False means either hidden or absent, and a hidden parent hides the child too. A mistyped
        // path would therefore satisfy EXPECT_FALSE, which is why paths are usually checked as
        // shown somewhere as well.
        return found != nullptr && found->ActiveInHierarchy();
    }
    // A missing label gives a text that no expectation uses, so the comparison fails with a
    // readable message.
    std::string Label(const std::string& path) const { return driver->ReadLabel(path).value_or("<none>"); }
    void OpenMain()
    {
        CardCollectMainPanel::ShowView();
        driver->StepSeconds(0.5f);
        ASSERT_NE(driver->Find(kScreensMain), nullptr);
    }
    /// Closes every collection screen and the box view.
    void CloseAll()
    {
        ActivityViewManager::CloseAll();
        // The box view is removed by its own call, apart from the activity views, and the two
        // frames afterwards let the destruction finish before a screen is opened again.
        OpenBoxView::DestroyView();
        driver->Step(2);
    }
};

TEST_F(CardScreensTest, TheMainScreenShowsTheProgressTilesAndNewMarksUntilAThemeIsSeen)
{
    OwnTheme(2);
    // Cards in this second dictionary are owned but not yet seen. They count for progress like the
    // others and also feed the tile's new mark.
    Cards().PlayerData().cardCollectCacheDic[1] = {true, true, true, false, false, false, false, false, false};
    Cards().Save();
    OpenMain();
    EXPECT_EQ(Label(kScreensMain + "txt_progress"), "12/27");
    // The bar's width is the owned share of its full 566: 12 of 27 cards give about 251.6. The 12
    // are nine seen cards of theme 2 and three unseen ones of theme 1.
    EXPECT_FLOAT_EQ(Width(kScreensMain + "progressBar/img_progress"), 12.0f / 27.0f * 566.0f);
    EXPECT_EQ(Label(kScreensMain + "txt_coinCount"), "2000");
    EXPECT_EQ(Label(kScreensMain + "txt_propCount"), "x2");
    const std::string tile1 = kScreensMain + "Content/Theme1/";
    const std::string tile2 = kScreensMain + "Content/Theme2/";
    EXPECT_EQ(Label(tile1 + "txt_themeName"), "Garden Trail");
    EXPECT_EQ(Label(tile1 + "img_unfinished/txt_Progress"), "3/9");
    // The tile's bar is 180 wide when full, so 3 of 9 cards make it 60.
    EXPECT_FLOAT_EQ(Width(tile1 + "img_unfinished/bar/img_Progress"), 3.0f / 9.0f * 180.0f);
    EXPECT_TRUE(Shown(tile1 + "img_new"));
    EXPECT_EQ(Label(tile1 + "img_new/txt_count"), "3");
    EXPECT_FALSE(Shown(tile2 + "img_unfinished")) << "a full theme shows its finished mark";
    EXPECT_TRUE(Shown(tile2 + "img_finished"));
    EXPECT_FALSE(Shown(tile2 + "img_new"));

    // Opening the theme is what marks its cards as seen; the main screen alone leaves the mark in
    // place.
    ASSERT_TRUE(driver->Tap(tile1 + "img_theme"));
    driver->StepSeconds(0.5f);
    ASSERT_NE(driver->Find(kScreensDetail), nullptr) << "a tile opens its theme";
    CloseAll();
    OpenMain();
    EXPECT_FALSE(Shown(tile1 + "img_new")) << "seen once, no mark";
    // The progress must stay at 3/9: seeing a card clears the mark but not the ownership.
    EXPECT_EQ(Label(tile1 + "img_unfinished/txt_Progress"), "3/9");
}

TEST_F(CardScreensTest, TheThemeViewShowsOwnedFacesPlaceholdersWithStarsAndEnlargesACard)
{
    Own({{1, 2}, {1, 8}});
    // Index 4 is owned but unseen, unlike 2 and 8, so one visit shows both kinds of owned card.
    Cards().PlayerData().cardCollectCacheDic[1][4] = true;
    Cards().Save();
    CardCollectDetailPanel::ShowView(1);
    driver->StepSeconds(0.5f);
    EXPECT_EQ(Label(kScreensDetail + "txt_title"), "Garden Trail");
    EXPECT_EQ(Label(kScreensDetail + "trans_progress/txt_progress"), "3/9");
    // A third of the full 405 is 135.
    EXPECT_FLOAT_EQ(Width(kScreensDetail + "trans_progress/bar/img_progress"), 3.0f / 9.0f * 405.0f);
    for (int i = 0; i < 9; ++i) {
        // Indices count from 0 while object names count from 1, so index 2 is card3, 4 is card5
        // and 8 is card9.
        const bool owned = i == 2 || i == 4 || i == 8;
        EXPECT_EQ(Shown(kScreensDetail + "content_card/card" + std::to_string(i + 1)), owned) << i;
    }
    // Card 5 has three stars, card 9 is a five-star card.
    const std::string face3 = kScreensDetail + "content_card/card3/";
    const std::string face5 = kScreensDetail + "content_card/card5/";
    EXPECT_TRUE(Shown(face5 + "Star4/s3"));
    // Star4 is the row for cards of up to four stars, and a three-star card hides its fourth;
    // five-star cards use the separate Star5 row.
    EXPECT_FALSE(Shown(face5 + "Star4/s4"));
    EXPECT_FALSE(Shown(face5 + "Star5"));
    EXPECT_FALSE(Shown(kScreensDetail + "content_card/card9/Star4"));
    EXPECT_TRUE(Shown(kScreensDetail + "content_card/card9/Star5"));
    EXPECT_EQ(Label(face3 + "img_name/txt_cardName"), "Clover Path");
    EXPECT_TRUE(Shown(kScreensDetail + "content_card/card5/img_new")) << "this visit still shows the new mark";
    // The record is updated as soon as the view opens, although the mark stays visible until it is
    // closed. Closing the game in between would not bring the mark back.
    EXPECT_FALSE(Cards().PlayerData().cardCollectCacheDic[1][4]) << "but the card is seen and saved";
    // Placeholder nc2 stands for index 1, which is not owned; its stars are shown all the same.
    const std::string missing2 = kScreensDetail + "content_noCard/nc2/Img_nocard/";
    EXPECT_FALSE(Shown(missing2 + "Stars4/s2")) << "card 2 has one star";
    EXPECT_TRUE(Shown(missing2 + "Stars4/s1"));
    EXPECT_TRUE(Shown(kScreensDetail + "content_noCard/nc9/Img_nocard/Stars5")) << "a five-star placeholder";
    EXPECT_FALSE(Shown(kScreensDetail + "content_noCard/nc9/Img_nocard/Stars4"));

    ASSERT_TRUE(driver->Tap(face3 + "img_kuang2"));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(Shown(kScreensDetail + "showBig"));
    // Enlarging moves the card object itself and makes no copy, so its path changes from
    // content_card to showBig.
    EXPECT_EQ(driver->Find(kScreensDetail + "showBig/card3") != nullptr, true)
        << "the face moved under the enlarged view";
    EXPECT_FLOAT_EQ(driver->Find(kScreensDetail + "showBig/card3")->GetTransform().LocalScale().x, 1.0f);
    ASSERT_TRUE(driver->Tap(kScreensDetail + "showBig"));
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(Shown(kScreensDetail + "showBig"));
    // Looked up anew by its old path, which proves that the card returned to its former parent.
    engine::GameObject* back = driver->Find(kScreensDetail + "content_card/card3");
    ASSERT_NE(back, nullptr);
    // Sibling index 2 is the third place. A card merely appended on its return would end up last
    // and change the order of the faces.
    EXPECT_EQ(back->GetTransform().GetSiblingIndex(), 2u);
    // The small size in the grid is 0.53, against 1.0 while enlarged.
    EXPECT_FLOAT_EQ(back->GetTransform().LocalScale().x, 0.53f);
}

TEST_F(CardScreensTest, AStarBoxBoughtAtItsExactPriceLeavesNoneAndGreysEveryBox)
{
    // Exactly the price of the first box: enough for that one, too little for the second at 80.
    Cards().PlayerData().starCount = 30;
    Cards().Save();
    CardCollectStarsPanel::ShowView();
    driver->StepSeconds(0.5f);
    EXPECT_EQ(Label(kScreensStars + "have/txt_haveStarCount"), "30");
    EXPECT_EQ(Label(kScreensStars + "price2/txt_starCount2"), "80");
    // A greyed button takes no taps: nothing is bought and no hint plays.
    const std::int32_t coins = UserData::GetItemNum(99991);
    for (const char* box : {"btn_exchange2", "btn_exchange3"}) {
        // The result of the tap is left unchecked because a greyed button may refuse it; what
        // counts is the unchanged stars and the hidden hint.
        driver->Tap(kScreensStars + box);
        driver->Step(2);
        EXPECT_EQ(Cards().PlayerData().starCount, 30) << box;
        EXPECT_FALSE(Shown(kScreensStars + "Go_tips")) << box;
    }
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    ASSERT_TRUE(driver->Tap(kScreensStars + "btn_exchange1"));
    driver->Step(2);
    // Having 30 stars for a price of 30 must be enough, and the payment leaves 30 - 30 = 0.
    EXPECT_EQ(Cards().PlayerData().starCount, 0);
    // The reward is credited with the purchase, without waiting for the box animation to be played
    // or closed.
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 100);
    ASSERT_NE(OpenBoxView::Instance(), nullptr) << "the box opens";
    OpenBoxView::DestroyView();
    // Waiting 0.6 s separates the next tap from the purchase, so that a refusal comes from the
    // missing stars and not from the first tap still being handled.
    driver->StepSeconds(0.6f);
    driver->Tap(kScreensStars + "btn_exchange1");
    driver->Step(2);
    EXPECT_EQ(OpenBoxView::Instance(), nullptr) << "0 stars grey the box of 30 too";
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 100);
    Cards().Load();
    EXPECT_EQ(Cards().PlayerData().starCount, 0) << "saved";
}

TEST_F(CardScreensTest, TheThemeDialogPaysOneThemePerStepAndAMissingRewardPaysNothing)
{
    CardsCollect::CardsCollectConfig config = RunningConfig();
    // Two entries for three themes: theme 1 takes the first, theme 2 the second, and theme 3 finds
    // none.
    config.themeRewards = std::vector<std::string>{"99991,200", "99991,300"};
    Store(config);
    // The order is mixed on purpose to show that the queue is worked from its front: 2, then 1,
    // then 3, not by theme number.
    Cards().PlayerData().waitCompleteThemeList = {2, 1, 3};
    Cards().Save();
    const std::int32_t coins = UserData::GetItemNum(99991);
    CardThemeCompletePanel::ShowView();
    driver->StepSeconds(0.5f);
    EXPECT_EQ(Label(kScreensThemeDone + "Frame/txt_themeName"), "Harbour Days");
    // Theme 2 is paid when the dialog appears, before a tap. The coin total then runs +300, +500
    // after theme 1, and stays at +500 for theme 3.
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 300);
    Cards().Load();
    // The theme leaves the stored queue together with its payment, so a restart at this point
    // continues with theme 1 and does not pay theme 2 twice.
    EXPECT_EQ(Cards().PlayerData().waitCompleteThemeList, (std::vector<std::int32_t>{1, 3})) << "saved at once";
    ASSERT_TRUE(driver->Tap(kScreensThemeDone + "Go_mask"));
    EXPECT_EQ(Label(kScreensThemeDone + "Frame/txt_themeName"), "Garden Trail");
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 500);
    // The dialog needs a pause between steps; the two later taps follow only after 0.6 s.
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(kScreensThemeDone + "Go_mask"));
    EXPECT_EQ(Label(kScreensThemeDone + "Frame/txt_themeName"), "Winter Fair");
    // A theme without a reward entry is still announced and still takes up a step of its own.
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 500) << "no entry for theme 3: nothing paid";
    driver->StepSeconds(0.6f);
    // The queue is empty now, so this tap closes the dialog where the earlier ones moved on.
    ASSERT_TRUE(driver->Tap(kScreensThemeDone + "Go_mask"));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(driver->Find(kScreensThemeDone), nullptr);
    EXPECT_EQ(OpenBoxView::Instance(), nullptr) << "the collection is not complete: no box";
}

TEST_F(CardScreensTest, TheCompletionRewardIsPaidOnceWhicheverScreenOffersIt)
{
    OwnTheme(1);
    OwnTheme(2);
    // Together with the two full themes this makes 26 of 27 cards, one short of completion.
    Own({{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}});
    Cards().Save();
    OpenMain();
    // Not complete: the box previews its reward.
    ASSERT_TRUE(driver->Tap(kScreensMain + "Go_BigBox"));
    driver->Step(2);
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    // The same object serves both cases: incomplete, it shows the reward as a tip; complete and
    // unpaid, it opens the box.
    EXPECT_NE(driver->Find(kScreensMain + "award_tip"), nullptr) << "the preview beside the box";
    CloseAll();

    Own({{3, 8}});
    Cards().PlayerData().waitCompleteThemeList = {3}; // left by a dialog cut short
    Cards().Save();
    OpenMain();
    // Read after the last card is added and before the box is tapped, so the sums below hold only
    // what the dialogs pay.
    const std::int32_t coins = UserData::GetItemNum(99991);
    ASSERT_TRUE(driver->Tap(kScreensMain + "Go_BigBox"));
    driver->Step(2);
    OpenBoxView* box = OpenBoxView::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Param()->Title, "Winter Collection Completed!");
    // The box's callbacks are run by hand, in the order claim and then close, so the test does not
    // depend on the box's animation.
    box->Param()->ClaimCallback();
    box->Param()->CloseCallback();
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 2000);
    EXPECT_EQ(UserData::GetItemNum(500000), 1) << "the badge comes with it";
    // The opened box replaces the closed one on the screen that is already showing, without
    // reopening it.
    EXPECT_TRUE(Shown(kScreensMain + "BigBoxOpened"));
    EXPECT_FALSE(Shown(kScreensMain + "Go_BigBox"));
    CloseAll();

    // The queued theme's dialog ends without a second box.
    CardThemeCompletePanel::ShowView();
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(kScreensThemeDone + "Go_mask"));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    // Theme 3 still pays its own 400, since theme rewards and the completion reward are separate;
    // a second completion payment would make this 4400.
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 2000 + 400);
    // Nor does the alternative dialog pay it again.
    CardCollectCompletePanel::ShowView();
    driver->StepSeconds(0.5f);
    auto* complete = driver->Find(kScreensRoot + "CardCollectCompletePanel")->GetComponent<CardCollectCompletePanel>();
    // OnMask is called directly, as a tap on the mask would do.
    complete->OnMask();
    driver->StepSeconds(1.0f);
    // The dialog must still become closable when there is nothing left to pay, or the player would
    // be stuck in it.
    EXPECT_TRUE(complete->CanClose());
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 2400);
}

TEST_F(CardScreensTest, TheAlternativeCompletionDialogPaysWhileDueAndPlacesOneCellPerReward)
{
    for (std::int32_t theme = 1; theme <= 3; ++theme) {
        OwnTheme(theme);
    }
    Cards().Save();
    const std::int32_t coins = UserData::GetItemNum(99991);
    CardCollectCompletePanel::ShowView();
    driver->StepSeconds(0.5f);
    auto* complete = driver->Find(kScreensRoot + "CardCollectCompletePanel")->GetComponent<CardCollectCompletePanel>();
    complete->OnMask();
    // The first OnMask starts the box's jump. While it runs CanClose is false, and the reward
    // becomes visible in the record only in the checks after the 0.7 s.
    EXPECT_FALSE(complete->CanClose()) << "the box is still jumping";
    driver->StepSeconds(0.7f);
    EXPECT_TRUE(complete->CanClose());
    EXPECT_EQ(UserData::GetItemNum(99991), coins + 2000);
    // This flag is what stops the other screens from paying the completion reward again.
    EXPECT_TRUE(Cards().PlayerData().isGetBigBox);
    EXPECT_EQ(complete->Cells().size(), 3u);
    // Called a second time, now that CanClose is true, OnMask closes the dialog where before it
    // opened the box.
    complete->OnMask();
    driver->StepSeconds(0.5f);
    EXPECT_EQ(driver->Find(kScreensRoot + "CardCollectCompletePanel"), nullptr);
}

TEST_F(CardScreensTest, TheEntryButtonShowsItsDotUntilOpenedAndHidesASecondBeforeTheEnd)
{
    engine::GameObject& object = engine::GameObject::Create("CardCollectButton");
    object.AddComponent<CardCollectButton>();
    // The component was added by hand to a bare object, so two frames are stepped to let it start
    // before it is used.
    driver->Step(2);
    auto* button = object.GetComponent<CardCollectButton>();
    ASSERT_TRUE(object.ActiveSelf());
    button->OnClick();
    driver->StepSeconds(0.5f);
    EXPECT_NE(driver->Find(kScreensMain), nullptr);
    // This flag turns off the dot on the button; it is set by entering the main screen and has to
    // be stored at once.
    EXPECT_TRUE(Cards().PlayerData().haveEnterActivity);
    Cards().Load();
    EXPECT_TRUE(Cards().PlayerData().haveEnterActivity) << "saved";
    CloseAll();

    CardsCollect::CardsCollectConfig config = RunningConfig();
    // With one second left, endTime - now - 1 gives 1 - 1 = 0, so the button counts the period as
    // over a second before endTime.
    config.endTime = kNow + 1;
    Store(config);
    driver->StepSeconds(1.1f);
    EXPECT_FALSE(object.ActiveSelf()) << "endTime - now - 1 reached 0";
    // The button was created outside the screens that CloseAll handles, so the test has to remove
    // it itself.
    engine::Destroy(object);
}

TEST_F(CardScreensTest, ThePlayerCardShowsTheOwnAvatarNameAndPassedLevels)
{
    UserData::SetUserName("Ada");
    UserData::SetLevelPass(42);
    engine::GameObject& card = engine::GameObject::Create("UserInfo");
    // The three children carry the names under which the component's parts are checked below. They
    // are built before the component is added, so they exist when it first runs.
    for (const char* part : {"Img_head", "Text", "Text_2"}) {
        engine::GameObject& child = engine::GameObject::Create(part);
        child.GetTransform().SetParent(&card.GetTransform(), false);
        if (std::string(part) == "Img_head") {
            child.AddComponent<engine::Image>();
        } else {
            child.AddComponent<engine::Label>();
        }
    }
    card.AddComponent<CardCollectUserInfo>();
    driver->Step(2);
    EXPECT_EQ(card.Find("Text")->GetComponent<engine::Label>()->Text(), "Ada");
    EXPECT_EQ(card.Find("Text_2")->GetComponent<engine::Label>()->Text(), "42");
    // Only the presence of a picture is checked, not which avatar it is.
    EXPECT_NE(card.Find("Img_head")->GetComponent<engine::Image>()->GetSprite(), nullptr);
    engine::Destroy(card);
}

} // namespace
