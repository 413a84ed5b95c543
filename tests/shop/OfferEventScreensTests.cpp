// The offer events' screens: every template binds what its screen asks for; the gift pack's slots,
// price, purchase and pop-up contract; the chests' taps; the gift chain's boxes, looks and claims; the
// exchange store's cells, tip and token flight; the entry buttons' time and red dot.
#include "tests/shop/support/OfferEventsFixture.h"

#include "shop/ContinuousGiftPanel.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/ConvertStorePanel.h"
#include "shop/GiftPackPanel.h"
#include "shop/OfferEventButtons.h"
#include "shop/PurchaseManager.h"
#include "shop/ThreeBoxView.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardCollectOpenPanel.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/AwardTip.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"
#include "services/content/HotUpdateAssetsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace offer_event_screens_tests {

using shop_test::OfferEventsTest;

// Opens the offer screens under the test UI root, works them through their own handlers or through
// simulated taps, and compares what is on screen with the manager records and the user's balances.
// A store purchase takes a fixed order: script the answer, call the buy handler, then step frames
// until the answer has arrived. Claims of free boxes grant inside the call, and only their
// animation and rebuild need time. Managers and device settings are shared by the whole process,
// so each test installs its own configuration before it opens a view.
std::string TextOf(engine::GameObject& root, const std::string& path)
{
    engine::GameObject* object = root.Find(path);
    auto* text = object != nullptr ? object->GetComponent<engine::TextGraphic>() : nullptr;
    return text != nullptr ? text->Text() : "<none>";
}

// False stands for a hidden object, a hidden parent and a path that does not exist alike, so a
// check for false does not prove that the child is there.
bool ActiveAt(engine::GameObject& root, const std::string& path)
{
    engine::GameObject* object = root.Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

// Does the setup the screens and purchases share before each test body, and puts the network state
// back afterwards, because a test that goes offline changes a device-wide setting.
class OfferEventScreensTest : public OfferEventsTest {
protected:
    OfferEventScreensTest()
    {
        OpenPackage();
        PurchaseManager::Instance().OnInit();
    }
    ~OfferEventScreensTest() override { engine::Device::SetInternetReachability(reachability); }

    /// The store stand-in answers the next purchase this way, frames later.
    static void StoreAnswers(engine::sdk::StoreResult result, int frames = 1)
    {
        // Frames is the delay before the answer arrives. With the default of 1, callers step three
        // frames after a buy before they look at its result.
        engine::sdk::Sdks::Current().GetStore().Script() = {result, frames};
    }

    // Read while the fixture is being built, before a test body can go offline, so the destructor
    // has the original value to restore.
    const engine::NetworkReachability reachability = engine::Device::InternetReachability();
};

TEST_F(OfferEventScreensTest, EveryTemplateLoadsWithTheChildrenItsScreenBinds)
{
    struct Row {
        const char* path;
        // Chooses the loader: true reads the prefab from the asset package, false instantiates the
        // template by its path.
        bool packaged;
        // Paths relative to the screen's root. An empty list checks only that the template loads.
        std::vector<std::string> children;
    };
    const std::vector<Row> rows{
        {ThreeBoxView::kPath,
         false,
         {"Frame/Close", "Frame/BtnPlay", "Frame/Progress/Fill", "Frame/CountDown", "Frame/describe",
          "Frame/Boxes/Box1/Ske", "Frame/Boxes/Box3/AwardTip"}},
        {ContinuousGiftVerticalPanel::kPath,
         false,
         {"Mask", "Frame/Close", "Frame/Positions/Pos2", "Frame/item/props", "Frame/item/btnGetReward/btn_text",
          "Frame/item/itemBox/btnInfo", "Frame/item/itemBox/AwardTip", "Frame/item/lock", "Frame/end/BtnClose"}},
        {ContinuousGiftVerticalItem::kPreviewProps, false, {"Icon", "Num"}},
        {"UIManager/OpenBox/BoxBox", false, {}},
        {GiftPackPanel::kPath,
         true,
         {"Frame/Close", "Frame/spIcon/spCountText", "Frame/BuyButton/priceText", "Frame/CountDown", "Frame/Spine",
          "Frame/AwardNode/Content/AwardItem1", "Frame/AwardNode/Content/AwardItem8"}},
        {ContinuousGiftPanel::kPath,
         true,
         {"Frame/Close", "Frame/Positions/Pos6", "Frame/Content", "Frame/End/Btn_Close", "Frame/Title/TitleLabel",
          "Frame/Path", "FlyRoot", "Frame/ContinuousRewardBox/buttonEffect/buyBtn/Txt_buyBtn",
          "Frame/ContinuousRewardBox/item_1/amount_bg/Txt_amount", "Frame/ContinuousRewardBox/item_box/BoxRoot",
          "Frame/ContinuousRewardBox/lockSpine", "Frame/ContinuousRewardBox/Gou",
          "Frame/ContinuousRewardBox/PreviewProps"}},
        {ConvertStorePanel::kPath,
         true,
         {"Frame/Close", "Frame/Help", "Frame/HelpTips", "Frame/CountDown", "Frame/Collect/collectCount",
          "Frame/Progress/progressText", "Frame/Progress/box", "Frame/Progress/boxOpen",
          "Frame/ConvertContent/ConvertStoreCell9/Ready/amountText", "Frame/ConvertContent/ConvertStoreCell1/AwardItem",
          "Frame/BuyContent/Content/AwardItem6", "Frame/BuyContent/BuyButton/priceText", "Frame/cellTips",
          "Frame/propNum"}},
    };
    engine::GameObject& root = UIManager::Instance().Root()->GetGameObject();
    for (const Row& row : rows) {
        // Adds the template's path to each failure in this pass, since the checks below name only
        // the child.
        SCOPED_TRACE(row.path);
        std::string error;
        engine::GameObject* screen = nullptr;
        // A packaged prefab arrives as a JSON description that is built directly, so error stays
        // empty on this branch; a failure there shows in the null checks.
        if (row.packaged) {
            bool ready = false;
            const auto prefab = HotUpdateAssetsManager::LoadPrefabSync("DefaultPackage", row.path, ready);
            ASSERT_NE(prefab, nullptr);
            screen = engine::Templates::InstantiateJson(prefab->description, &root, row.path);
        } else {
            screen = engine::Templates::Instantiate(row.path, &root, &error);
        }
        // Fatal, unlike the child checks, because the loop below dereferences the screen. A
        // missing child is only recorded, so one run lists them all.
        ASSERT_NE(screen, nullptr) << error;
        for (const std::string& child : row.children) {
            EXPECT_NE(screen->Find(child), nullptr) << child;
        }
        engine::Destroy(*screen);
        // Gives the destroyed screen a frame to go before the next template is built under the
        // same root.
        driver->Step(1);
    }
}

TEST_F(OfferEventScreensTest, TheGiftPackShowsItsHeadlineAndSlotsAndABuyGrantsAtTheCompletion)
{
    GiftPackManager::Instance().DataCheck(GiftPack(3));
    GiftPackPanel::ShowView(false);
    driver->Step(2);
    ASSERT_TRUE(ActivityViewManager::HasView<GiftPackPanel>());
    GiftPackPanel& panel = *ActivityViewManager::GetView<GiftPackPanel>("");
    engine::GameObject& root = panel.GetGameObject();
    EXPECT_TRUE(panel.Interactable()) << "shown at once";
    // The headline is not the summed total: it reads 500, while the purchase below adds 600 coins.
    EXPECT_EQ(TextOf(root, "Frame/spIcon/spCountText"), "500");
    EXPECT_TRUE(ActiveAt(root, "Frame/AwardNode/Content/AwardItem1"));
    EXPECT_TRUE(ActiveAt(root, "Frame/AwardNode/Content/AwardItem2"));
    // The template has eight slots and this pack fills two; the rest have to be hidden or they
    // would show as empty places.
    for (int k = 3; k <= 8; ++k) {
        EXPECT_FALSE(ActiveAt(root, "Frame/AwardNode/Content/AwardItem" + std::to_string(k))) << k;
    }
    EXPECT_EQ(TextOf(root, "Frame/BuyButton/priceText"), "US$ 4.99");

    // A second opening, as the home sequence would ask it: nothing opens, the sequence goes on itself.
    int calls = 0;
    // False and an uncalled callback belong together: the caller moves on when it gets false, so a
    // callback as well would advance the sequence twice.
    EXPECT_FALSE(GiftPackPanel::ShowSeq([&] { ++calls; }));
    EXPECT_EQ(calls, 0);

    const std::int32_t coins = UserData::m_nCoin();
    // The cancel comes first on the same open panel, so the second buy also shows that a cancelled
    // purchase leaves the button usable.
    StoreAnswers(engine::sdk::StoreResult::Cancel);
    panel.OnBuyClick();
    driver->Step(3);
    EXPECT_EQ(UserData::m_nCoin(), coins) << "a cancel grants nothing";
    StoreAnswers(engine::sdk::StoreResult::Complete);
    panel.OnBuyClick();
    driver->Step(3);
    // The reward list has not been closed at this point, so the coins do not wait for the player
    // to dismiss it.
    EXPECT_EQ(UserData::m_nCoin(), coins + 600) << "granted before the list";
    EXPECT_TRUE(GiftPackManager::Instance().GiftPackData().IsDone);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Deluxe Radish Bundle");
    EXPECT_FALSE(GiftPackManager::Instance().IsShowIcon(false));
}

TEST_F(OfferEventScreensTest, AReachedChestOpensThroughTheChestViewAndAnyOtherTapShowsItsRewards)
{
    // The number in a skin's name is not always the chest type: bx07 maps to the first type, while
    // bx02 and bx03 agree with theirs.
    EXPECT_EQ(ThreeBoxItem::BoxTypeOf("bx07"), BoxType::ThreeBox_1);
    EXPECT_EQ(ThreeBoxItem::BoxTypeOf("bx02"), BoxType::ThreeBox_2);
    EXPECT_EQ(ThreeBoxItem::BoxTypeOf("bx03"), BoxType::ThreeBox_3);
    ThreeBoxConfig config = ThreeBoxes(1);
    // Between the first two thresholds: 4 lamps reach the chest at 3 but not the one at 6, which
    // gives one tap of each kind.
    config.score = 4;
    ThreeBoxManager::Instance().Config() = config;
    ThreeBoxView::ShowView();
    driver->StepSeconds(0.5f);
    ThreeBoxView* view = ActivityViewManager::GetView<ThreeBoxView>(ThreeBoxView::kPath);
    ASSERT_NE(view, nullptr);
    engine::GameObject& root = view->GetGameObject();
    // Only the number and its closing size tag are searched for, so the sentence around them may
    // change. The 2 is 6 - 4.
    EXPECT_NE(TextOf(root, "Frame/describe").find(">2</size>"), std::string::npos) << "two lamps to the chest at 6";
    ASSERT_EQ(view->m_Boxes.size(), 3u);

    view->m_Boxes[1]->OnBoxClick(); // 6 lamps needed: the tooltip only
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    EXPECT_TRUE(ActiveAt(root, "Frame/Boxes/Box2/AwardTip"));

    const std::int32_t coins = UserData::m_nCoin();
    view->m_Boxes[0]->OnBoxClick();
    ASSERT_NE(OpenBoxView::Instance(), nullptr);
    ASSERT_TRUE(OpenBoxView::Instance()->Param().has_value());
    // Runs the claim directly instead of playing the chest's opening. The grant, the stored status
    // and the status of the box on screen all have to follow from this one call.
    OpenBoxView::Instance()->Param()->ClaimCallback();
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(ThreeBoxManager::Instance().GetBoxStatus(1), ThreeBoxStatus::Opened);
    EXPECT_EQ(view->m_Boxes[0]->m_Status, ThreeBoxStatus::Opened);
}

TEST_F(OfferEventScreensTest, TheChainShowsSixBoxesTheirLooksAndAQuickDoubleTapGrantsOnce)
{
    // Seven boxes for a panel that shows six, so that one is left to move in after the first
    // claim.
    ContinuousGift::ContinuousGiftConfig chain = Chain(1, 7);
    (*chain.continuousGiftConfigItems)[2].rewards = "99991,5;20001,1;10011,2";
    Gifts().DataCheck(chain);
    Gifts().CheckHotUpdateAssetsVersion("1");
    ContinuousGiftPanel::ShowView();
    driver->Step(2);
    ContinuousGiftPanel* panel = ActivityViewManager::GetView<ContinuousGiftPanel>("");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->continuousRewardBoxGos.size(), 6u);
    // Boxes are found under their item id as object name, so "1" to "6" are on screen and "7" is
    // not yet.
    engine::GameObject& content = panel->content->GetGameObject();
    EXPECT_NE(content.Find("6"), nullptr);
    EXPECT_EQ(content.Find("7"), nullptr) << "the seventh waits";
    EXPECT_TRUE(Gifts().FindItem(1)->unLock) << "the first is unlocked";
    EXPECT_FALSE(Gifts().FindItem(2)->unLock);
    EXPECT_EQ(TextOf(content, "2/buttonEffect/buyBtn/Txt_buyBtn"), "US$ 1.99");
    EXPECT_EQ(TextOf(content, "1/buttonEffect/buyBtn/Txt_buyBtn"), "Free");
    EXPECT_TRUE(ActiveAt(content, "3/item_box")) << "three rewards: a chest";
    EXPECT_TRUE(ActiveAt(content, "3/btn_info"));
    EXPECT_EQ(Gifts().FindItem(3)->boxImg, "1") << "an empty chest skin reads as bx1";
    const auto* bg = content.Find("1")->GetComponent<engine::Image>();
    ASSERT_NE(bg, nullptr);
    ASSERT_TRUE(bg->GetSprite());
    // The first box is unlocked and free, the second locked and paid, and their background sprites
    // differ.
    EXPECT_EQ(bg->GetSprite()->name, "fangkuang2");
    EXPECT_EQ(content.Find("2")->GetComponent<engine::Image>()->GetSprite()->name, "fangkuang");
    EXPECT_FALSE(ActiveAt(content, "1/lockSpine"));
    EXPECT_TRUE(ActiveAt(content, "2/lockSpine")) << "a locked box";

    const std::int32_t coins = UserData::m_nCoin();
    // Good only until the panel rebuilds its boxes. After the long step below box 1 is gone, so
    // this reference must not be used there.
    ContinuousRewardBox& first = *panel->continuousRewardBoxGos[0];
    // No frame passes between the two taps, so the first has to mark the box as taken before it
    // returns; otherwise the coins would rise by 20.
    first.OnClickBuy();
    first.OnClickBuy();
    EXPECT_EQ(UserData::m_nCoin(), coins + 10) << "granted once, at the tap";
    // Goes through simulated input and not the handler, so it covers the lock itself. Box 2 has a
    // price, so a tap that got through would leave a purchase pending.
    driver->Tap(*content.Find("2/buttonEffect"));
    EXPECT_FALSE(PurchaseManager::Instance().IsPending()) << "a locked box takes no tap";
    // Leaves time for the claim's animation and the rebuild, after which boxes 2 to 7 fill the six
    // places.
    driver->StepSeconds(4.0f);
    ASSERT_EQ(panel->continuousRewardBoxGos.size(), 6u) << "rebuilt, the seventh entered";
    EXPECT_NE(content.Find("7"), nullptr);
    EXPECT_EQ(content.Find("1"), nullptr);
    EXPECT_TRUE(Gifts().FindItem(2)->unLock);
}

TEST_F(OfferEventScreensTest, TheLastChainBoxLeavesTheFinishingViewAndTheVerticalChainShowsThree)
{
    // A chain of one box, so its first claim is also its last and the panel has nothing left to
    // show.
    Gifts().DataCheck(Chain(1, 1));
    ContinuousGiftPanel::ShowView();
    driver->Step(2);
    ContinuousGiftPanel* panel = ActivityViewManager::GetView<ContinuousGiftPanel>("");
    ASSERT_NE(panel, nullptr);
    panel->continuousRewardBoxGos[0]->OnClickBuy();
    driver->StepSeconds(2.0f);
    EXPECT_TRUE(panel->end->ActiveInHierarchy());
    EXPECT_TRUE(panel->continuousRewardBoxGos.empty());

    Vertical().DataCheck(VerticalChain(1, 4));
    ContinuousGiftVerticalPanel::ShowView();
    driver->StepSeconds(0.5f);
    ContinuousGiftVerticalPanel* vertical =
        ActivityViewManager::GetView<ContinuousGiftVerticalPanel>(ContinuousGiftVerticalPanel::kPath);
    ASSERT_NE(vertical, nullptr);
    // Three of the four boxes are shown; the fourth is held back until the first has been claimed.
    ASSERT_EQ(vertical->itemGos.size(), 3u);
    EXPECT_EQ(TextOf(vertical->itemGos[1]->GetGameObject(), "btnGetReward/btn_text"), "US$ 0.99");
    const std::int32_t coins = UserData::m_nCoin();
    // As in the other chain, two claims within one frame have to grant once.
    vertical->itemGos[0]->Buy();
    vertical->itemGos[0]->Buy();
    EXPECT_EQ(UserData::m_nCoin(), coins + 10);
    driver->StepSeconds(3.0f);
    ASSERT_EQ(vertical->itemGos.size(), 3u) << "the fourth box came up";
    // Boxes 2, 3 and 4 are left, which again fills the three places.
    EXPECT_EQ(vertical->GetContinuousGiftConfigItems().back()->id, 4);
}

TEST_F(OfferEventScreensTest, AVerticalBoxsCardBagOpensOnceFromWhereItsPopUpStands)
{
    // The card collection running, so that a bag handed to it opens its screen.
    CardCollectManager& cards = CardCollectManager::Instance();
    cards.HotUpdateIsReady = true;
    CardsCollect::CardsCollectConfig season;
    season.periods = 1;
    season.startTime = kNow - 3600;
    season.endTime = kNow + 7 * 86400;
    season.openLevel = "0-10000";
    season.cardAmountCritical = std::vector<std::int32_t>{0};
    season.prob2 = season.prob3 = season.prob4 = season.prob6 = season.probSuper = CardsCollect::DrawTable{{100, 100}};
    // Config returns the live record, so the season is written there first, then saved and loaded
    // back as a stored one would be.
    cards.Config() = season;
    cards.Save();
    cards.Load();

    ContinuousGiftVerticalConfig chain = VerticalChain(1, 2);
    // The order matters below: coins first and the card bag second, which makes the bag's pop-up
    // the second child.
    chain.continuousGiftConfigVerticalItems->at(0).rewards = "99991,10;500002,1";
    Vertical().DataCheck(chain);
    ContinuousGiftVerticalPanel::ShowView();
    driver->StepSeconds(0.5f);
    ContinuousGiftVerticalPanel* vertical =
        ActivityViewManager::GetView<ContinuousGiftVerticalPanel>(ContinuousGiftVerticalPanel::kPath);
    ASSERT_NE(vertical, nullptr);
    ASSERT_FALSE(vertical->itemGos.empty());
    // Fetched before the claim, while the box is certain to be in its place in the list.
    engine::Transform* pops = vertical->itemGos[0]->rewardAnimationTransform.Get();
    ASSERT_NE(pops, nullptr);
    vertical->itemGos[0]->Buy();
    // The bag is already in the inventory before its screen appears. Claiming on that screen uses
    // it up, which brings the count back to 0 at the end.
    EXPECT_EQ(UserData::GetItemNum(500002), 1) << "granted at the claim";

    // The bag's pop-up (the second reward) stands, then turns transparent and hands the bag on.
    driver->StepSeconds(0.3f);
    const std::vector<engine::GameObject*> shown = pops->GetGameObject().Children();
    ASSERT_EQ(shown.size(), 2u) << "one pop-up per reward";
    // Kept as a copy because the pop-up disappears before the bag's screen can be compared with
    // it.
    const engine::Vector3 place = shown[1]->GetTransform().Position();
    const std::string kBagScreen = "UIManager/UIRootCanvas/Root/CardCollectOpenPanel";
    // Looks the screen up anew on each call and counts one that is being destroyed as gone, so no
    // stale pointer is kept across frames.
    const auto screen = [&]() -> CardCollectOpenPanel* {
        engine::GameObject* found = driver->Find(kBagScreen);
        return found != nullptr && !found->IsDestroying() ? found->GetComponent<CardCollectOpenPanel>() : nullptr;
    };
    ASSERT_TRUE(driver->StepUntil([&] { return screen() != nullptr; }, 120)) << "the bag is handed on";
    // Enough frames for the bag to be placed, but few enough that it is still at its small
    // starting scale when measured.
    driver->Step(2);
    CardCollectOpenPanel* bagScreen = screen();
    ASSERT_NE(bagScreen, nullptr);
    EXPECT_EQ(bagScreen->CardBagId(), 500002);
    ASSERT_TRUE(bagScreen->skeleton_cardBag);
    const engine::Transform& bag = bagScreen->skeleton_cardBag->GetGameObject().GetTransform();
    EXPECT_FLOAT_EQ(bag.LocalScale().x, 0.2f) << "entering from the pop-up, not the default place";
    EXPECT_NEAR(bag.Position().x, place.x, 0.5f);
    EXPECT_NEAR(bag.Position().y, place.y, 0.5f);

    // Opened and claimed, the screen goes and nothing hands the bag again.
    const std::string tap = kBagScreen + "/Frame/bg_mask";
    // The same mask takes both taps, and what a tap does depends on the screen's state. Each one
    // therefore waits until the screen says it can open or claim.
    ASSERT_TRUE(driver->StepUntil([&] { return screen() != nullptr && screen()->CanOpen(); }, 400));
    ASSERT_TRUE(driver->Tap(tap));
    ASSERT_TRUE(driver->StepUntil([&] { return screen() != nullptr && screen()->CanClaim(); }, 800));
    ASSERT_TRUE(driver->Tap(tap));
    ASSERT_TRUE(driver->StepUntil([&] { return screen() == nullptr; }, 600));
    // Waits on after the close, so that a second hand-off would have time to show.
    driver->StepSeconds(3.0f);
    EXPECT_EQ(screen(), nullptr) << "the bag was handed once";
    EXPECT_EQ(UserData::GetItemNum(500002), 0);
}

TEST_F(OfferEventScreensTest, TheStoreExchangesAffordableCellsTipsTheRestAndFliesABoughtPack)
{
    ConvertStoreManager& store = ConvertStoreManager::Instance();
    store.DataCheck(Store(7));
    // Between two prices: 25 tokens pay for the second cell at 20 but not for the third at 30.
    store.StoreData().MyCollectionsCount = 25;
    ConvertStorePanel::ShowView(false);
    driver->Step(2);
    ConvertStorePanel* panel = ActivityViewManager::GetView<ConvertStorePanel>("");
    ASSERT_NE(panel, nullptr);
    engine::GameObject& root = panel->GetGameObject();
    ASSERT_EQ(panel->_cellList.size(), 9u);
    EXPECT_EQ(TextOf(root, "Frame/Collect/collectCount"), "25");
    EXPECT_EQ(TextOf(root, "Frame/Progress/progressText"), "0/9");
    EXPECT_EQ(TextOf(root, "Frame/BuyContent/buyAwardCount"), "x50");

    // The list counts from 0, so index 2 is the third cell. A refused exchange shows the tip and
    // leaves the balance as it was.
    panel->CellClickEvent(*panel->_cellList[2]); // 30 tokens
    EXPECT_TRUE(ActiveAt(root, "Frame/cellTips"));
    EXPECT_EQ(TextOf(root, "Frame/cellTips"), "Not enough gloves!");
    EXPECT_EQ(store.StoreData().MyCollectionsCount, 25);
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(ActiveAt(root, "Frame/cellTips")) << "gone after its rise";

    panel->CellClickEvent(*panel->_cellList[1]); // 20 tokens
    // 25 - 20 leaves 5, the starting point for the sums of the pack below.
    EXPECT_EQ(store.StoreData().MyCollectionsCount, 5);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Convert Award");
    // Closed if it is there, so that the list found after the purchase is the pack's own.
    if (CommomRewardPopTip* list = CommomRewardPopTip::Existing()) {
        list->CloseUI();
    }
    driver->Step(2);

    // The pack: ten icons, each adding 5 to the shown balance; taps wait meanwhile.
    StoreAnswers(engine::sdk::StoreResult::Complete);
    panel->OnBuyClick();
    driver->Step(3);
    // 5 + 50: the record gets the whole amount at once, while the number on screen catches up
    // during the flight.
    EXPECT_EQ(store.StoreData().MyCollectionsCount, 55) << "credited at the completion";
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    CommomRewardPopTip::Existing()->CloseUI();
    // The flight is under way once the list is closed, and the panel refuses exchanges until it
    // ends.
    EXPECT_TRUE(panel->IsPlaying());
    const std::int32_t before = store.StoreData().MyCollectionsCount;
    panel->CellClickEvent(*panel->_cellList[0]);
    EXPECT_EQ(store.StoreData().MyCollectionsCount, before) << "no exchange during the flight";
    ASSERT_TRUE(driver->StepUntil([&] { return !panel->IsPlaying(); }, 300));
    // Ten icons of 5 on top of the 5 left make 55, so the shown number ends level with the record.
    EXPECT_EQ(panel->ShownBalance(), 55);
}

TEST_F(OfferEventScreensTest, AStoreButtonCountsOneSecondShortAndDotsAFreeCellOrTheChest)
{
    ConvertStoreConfig config = Store(7);
    config.endTime = kNow + 12;
    // Index 4 is the cell with id 5. At a price of 0 it can be taken without any tokens, which is
    // enough for the red dot.
    config.storeCells[4].amount = 0;
    ConvertStoreManager::Instance().DataCheck(config);
    // The button's children are built by hand and parented before the button component is added,
    // so they exist when it looks for them.
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    engine::GameObject& background = engine::GameObject::Create("background");
    background.GetTransform().SetParent(&holder.GetTransform(), false);
    engine::GameObject& remind = engine::GameObject::Create("remind");
    remind.AddComponent<engine::Image>();
    remind.GetTransform().SetParent(&background.GetTransform(), false);
    engine::GameObject& timeBg = engine::GameObject::Create("time bg");
    timeBg.GetTransform().SetParent(&background.GetTransform(), false);
    engine::GameObject& timeText = engine::GameObject::Create("time text");
    engine::Label& time = timeText.AddComponent<engine::Label>();
    timeText.GetTransform().SetParent(&timeBg.GetTransform(), false);
    ConvertStoreButton& button = holder.AddComponent<ConvertStoreButton>();
    driver->Step(2);
    EXPECT_EQ(button.TimeRemaining, 11);
    EXPECT_EQ(time.Text(), "00:11") << "12 s left reads one second less";
    EXPECT_TRUE(remind.ActiveInHierarchy()) << "a cell of 0 is affordable";

    // With the free cell taken, no remaining cell is affordable and the dot goes out.
    // ReminderImageState is called directly so the test need not wait for a refresh.
    ConvertStoreManager::Instance().StoreData().DoneCells.push_back(5);
    button.ReminderImageState();
    EXPECT_FALSE(remind.ActiveInHierarchy());
    // Id 5 is left out because it was added above; together the nine ids complete the store and
    // the chest lights the dot again.
    for (int id : {1, 2, 3, 4, 6, 7, 8, 9}) {
        ConvertStoreManager::Instance().StoreData().DoneCells.push_back(id);
    }
    button.ReminderImageState();
    EXPECT_TRUE(remind.ActiveInHierarchy()) << "the final chest is due";

    // Stays in force for both buttons below; the fixture's destructor restores it.
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    button.OnClick();
    driver->Step(1);
    EXPECT_FALSE(ActivityViewManager::HasView<ConvertStorePanel>()) << "offline: nothing opens";
    // An open, unbought edition, so that only the missing network can keep the panel from opening.
    GiftPackManager::Instance().DataCheck(GiftPack(3));
    GiftPackButton& pack = engine::GameObject::Create("Pack").AddComponent<GiftPackButton>();
    pack.OnClick();
    EXPECT_FALSE(ActivityViewManager::HasView<GiftPackPanel>());
    engine::Destroy(holder);
    engine::Destroy(pack.GetGameObject());
}

} // namespace offer_event_screens_tests
