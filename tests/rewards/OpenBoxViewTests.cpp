/*
 * Plays the box screen through stepped time and simulated taps, and checks what it shows and which
 * callbacks run at each stage. A test shows a view, lets the jump end, taps the mask to open the
 * box, waits for the cells to spread and taps again to leave. The current view is static state, so
 * a reference to it is good only until that view closes or another replaces it. Checks fall just
 * before or after a stage ends, so a changed duration in the view can fail them.
 */
#include "rewards/BoxItem.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/OpenBoxView.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kView = "UIManager/UIRootCanvas/Root/OpenBoxView";

class BoxViewTest : public rewards_test::RewardFixture {
protected:
    // The first entry holds 10 and the rest count up from 10011, so Rewards(3) gives 99991:10,
    // 10011:1 and 10012:2. A count of 0 or 1 gives the first entry alone, and a first id that is
    // also one of the counted ids would be overwritten, leaving one entry fewer.
    static OpenBoxView::RewardMap Rewards(int count, std::int32_t first = 99991)
    {
        OpenBoxView::RewardMap map;
        map[first] = 10;
        for (int i = 1; i < count; ++i) {
            map[10010 + i] = i;
        }
        return map;
    }
    void TapMask() { driver->Tap(std::string(kView) + "/Mask"); }
    /// Opens a view and taps it open; the cells are laid out when it returns.
    OpenBoxView& OpenToRewards(const OpenBoxView::RewardMap& rewards, OpenBoxParam param = {})
    {
        OpenBoxView::ShowView(BoxType::Level, rewards, param);
        // One second outlasts the jump, during which a tap is ignored, and the 1.3 s after the tap
        // cover the opening and the spread. A shorter wait could return a view whose cells are
        // missing or still moving.
        driver->StepSeconds(1.0f);
        TapMask();
        driver->StepSeconds(1.3f);
        return *OpenBoxView::Instance();
    }
    static std::vector<float> CellXs(OpenBoxView& view)
    {
        std::vector<float> xs;
        for (const auto& cell : view.Cells()) {
            // Empty slots and hidden cells are left out, so the size of the result is the number
            // of cells on screen, not the size of Cells().
            if (cell && cell->GetGameObject().ActiveSelf()) {
                xs.push_back(cell->GetTransform().LocalPosition().x);
            }
        }
        return xs;
    }
    static std::string Animation(OpenBoxView& view)
    {
        // Track 0 has no entry when nothing plays, which gives an empty name. Box() must not be
        // null here, so this can't be asked of a kind without a skeleton.
        engine::TrackEntry* entry = view.Box()->GetAnimationState()->GetCurrent(0);
        return entry != nullptr ? entry->AnimationName() : "";
    }
};

TEST_F(BoxViewTest, EveryKindLoadsItsSkeletonWithItsSkinAndKindsPast37LoadNone)
{
    for (int kind = 0; kind <= 37; ++kind) {
        SCOPED_TRACE(kind);
        const auto [skeleton, skin] = OpenBoxView::SkeletonOf(static_cast<BoxType>(kind));
        OpenBoxView::ShowView(static_cast<BoxType>(kind), Rewards(1), {});
        OpenBoxView* view = OpenBoxView::Instance();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->Box(), nullptr);
        EXPECT_TRUE(view->Box()->IsValid());
        EXPECT_EQ(view->LoadedSkeleton(), skeleton);
        EXPECT_EQ(view->Box()->GetSkeleton()->SkinName(), skin);
        EXPECT_EQ(Animation(*view), "idle");
    }
    OpenBoxView::DestroyView();
    driver->Step(1);
    EXPECT_EQ(OpenBoxView::SkeletonOf(static_cast<BoxType>(40)),
              std::make_pair(OpenBoxView::SkeType::None, std::string("default")));
    // The view still comes up for a kind without a skeleton and just its box is missing, so code
    // that handles such kinds must test Box() before using it.
    OpenBoxView::ShowView(static_cast<BoxType>(40), Rewards(1), {});
    EXPECT_EQ(OpenBoxView::Instance()->Box(), nullptr) << "no skeleton is loaded";
}

TEST_F(BoxViewTest, TapsCountOnlyWhileInputIsOnAndEachCallbackRunsOnce)
{
    std::vector<std::string> calls;
    OpenBoxParam param;
    param.ClaimCallback = [&calls] {
        calls.push_back("claim");
        // The throw shows that a failing claim is caught and logged: the box still opens and the
        // close callback still runs on the last tap.
        throw std::runtime_error("claim failed");
    };
    param.CloseCallback = [&calls] { calls.push_back("close"); };
    param.FlyCallback = [&calls] { calls.push_back("fly"); };
    param.Title = "Level Chest";
    engine::ScopedLogCapture log;
    OpenBoxView::ShowView(BoxType::Star, Rewards(2), param);
    OpenBoxView& view = *OpenBoxView::Instance();
    EXPECT_EQ(driver->ReadLabel(std::string(kView) + "/Frame/TxtTitle").value_or(""), "Level Chest") << "verbatim";
    driver->StepSeconds(0.3f);
    TapMask(); // during the jump
    driver->StepSeconds(0.6f);
    EXPECT_EQ(view.ClickFlag(), 0) << "the jump takes no tap";
    EXPECT_TRUE(calls.empty());
    // At 0.9 s the jump is over and this is the first tap that counts. The claim runs inside the
    // tap itself, before any more time passes.
    TapMask();
    EXPECT_EQ(calls, std::vector<std::string>{"claim"});
    EXPECT_TRUE(log.Contains("ClaimCallback threw: claim failed", engine::LogLevel::Warning));
    TapMask(); // while it opens
    driver->StepSeconds(0.25f);
    EXPECT_TRUE(view.Box()->GetGameObject().Find("Effect")->ActiveSelf()) << "the effect 0.2 s after the tap";
    driver->StepSeconds(1.0f);
    EXPECT_EQ(Animation(view), "opened");
    EXPECT_EQ(CellXs(view).size(), 2u);
    EXPECT_EQ(calls, std::vector<std::string>{"claim"}) << "taps while the rewards spread do nothing";
    TapMask();
    EXPECT_EQ(calls, (std::vector<std::string>{"claim", "close"}));
    EXPECT_EQ(OpenBoxView::Instance(), nullptr) << "the fly-in takes over";
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow());
}

TEST_F(BoxViewTest, CellsSitAtThePosNodeElseOnARowNeverWiderThan600)
{
    OpenBoxView& three = OpenToRewards(Rewards(3));
    engine::GameObject* pos3 = driver->Find(std::string(kView) + "/Frame/Pos3");
    ASSERT_NE(pos3, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(three.Cells()[i]->GetTransform().LocalPosition().x,
                    pos3->GetChild(i)->GetTransform().LocalPosition().x, 1e-3f);
        EXPECT_NEAR(three.Cells()[i]->GetTransform().LocalPosition().y,
                    pos3->GetChild(i)->GetTransform().LocalPosition().y, 1e-3f);
    }
    OpenBoxView::DestroyView();
    driver->Step(1);

    struct Row {
        int count;
        std::vector<float> xs;
    };
    const float step = 600.0f / 7.0f;
    // The gap is the smaller of 150 and 600 / (count - 1). Five cells just fit with 4 * 150 = 600;
    // eight would need 7 * 150 = 1050, so their gap shrinks to about 85.7.
    const std::vector<Row> rows = {
        {3, {-150.0f, 0.0f, 150.0f}},
        {5, {-300.0f, -150.0f, 0.0f, 150.0f, 300.0f}},
        {8,
         {-300.0f, -300.0f + step, -300.0f + 2 * step, -300.0f + 3 * step, -300.0f + 4 * step, -300.0f + 5 * step,
          -300.0f + 6 * step, 300.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        OpenBoxView::ShowView(BoxType::Level, Rewards(row.count), {});
        // The rename must come after the view is built and before the tap, so that the later
        // lookup by name fails and the row is computed instead.
        driver->Find(std::string(kView) + "/Frame/Pos3")->SetName("NoLayout"); // a template without the node
        driver->StepSeconds(1.0f);
        TapMask();
        driver->StepSeconds(1.3f);
        OpenBoxView& view = *OpenBoxView::Instance();
        const std::vector<float> xs = CellXs(view);
        ASSERT_EQ(xs.size(), row.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], row.xs[i], 1e-3f) << i;
        }
        EXPECT_NEAR(view.Cells()[0]->GetTransform().LocalPosition().y, view.EndPos()->LocalPosition().y, 1e-3f);
        OpenBoxView::DestroyView();
        driver->Step(1);
    }
}

TEST_F(BoxViewTest, ACardPackTakesItsExitBeforeTheBadgeAndTheBadgeWaitsForContinue)
{
    int flown = 0;
    OpenBoxParam param;
    param.FlyCallback = [&flown] { ++flown; };
    OpenBoxView::RewardMap both;
    // With both special ids present the pack, 500002, goes before the badge, 500000: the view
    // closes by itself and no press on the continue button is needed.
    both[500000] = 1;
    both[500002] = 1;
    both[99991] = 10;
    OpenBoxView& view = OpenToRewards(both, param);
    EXPECT_TRUE(view.ContainsCardBag());
    EXPECT_EQ(view.CardBagId(), 500002);
    TapMask();
    EXPECT_NE(OpenBoxView::Instance(), nullptr) << "the other cells shrink first";
    driver->StepSeconds(0.6f);
    EXPECT_EQ(flown, 1) << "the card collection takes the pack over";
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    driver->Step(1);

    OpenBoxView::RewardMap badge;
    badge[99991] = 10;
    badge[500000] = 1;
    OpenBoxView& second = OpenToRewards(badge, param);
    ASSERT_NE(second.BadgeItem(), nullptr);
    // Without the pack this tap only starts the badge's move. The button shows at once but takes
    // no press until the badge stands at the local origin, 2.5 times its size, and that press
    // closes the view.
    TapMask();
    engine::Button* button = second.ContinueButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_FALSE(button->Interactable()) << "until the badge has moved";
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(button->Interactable());
    EXPECT_NEAR(second.BadgeItem()->GetTransform().LocalScale().x, 2.5f, 1e-3f);
    EXPECT_EQ(second.BadgeItem()->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
    ASSERT_TRUE(driver->Tap(std::string(kView) + "/Frame/continueBtn"));
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow());
}

} // namespace
