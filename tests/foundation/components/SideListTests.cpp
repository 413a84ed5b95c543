/*
 * Steps the side lists and the dotted tab bar through simulated frames and checks heights, arrows,
 * lit dots and panel position. The SideLists fixture instantiates the range prefab under a canvas,
 * TabBar assembles a bar by hand, and the last test repeats the main checks on the bar prefab.
 * List heights, arrows and slides change only as frames run, so the driver must be stepped before
 * they are read. The page index and the lit dot change within the call itself.
 */
#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/components/HomeSiderList.h"
#include "foundation/components/ScrollTabBarEx.h"
#include "foundation/components/SiderListRange.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class SideLists : public ::testing::Test {
protected:
    SideLists()
    {
        RegisterGameComponents();
        canvas = &engine::RectTransform::CreateObject("Canvas");
        canvas->GetGameObject().AddComponent<engine::Canvas>();
        range = engine::Instantiate("UIManager/MainUI/SiderListRange", &canvas->GetGameObject());
    }

    engine::GameObject& List(const char* name) const { return *range->FindChild(name); }
    engine::ScrollRect& ScrollOf(const char* name) const
    {
        return *List(name).Find("Scroll")->GetComponent<engine::ScrollRect>();
    }
    bool ArrowShown(const char* list, const char* arrow) const { return List(list).FindChild(arrow)->ActiveSelf(); }

    /// Adds a button of the given height to a side list's content.
    void AddButton(const char* list, float height)
    {
        engine::RectTransform* content = ScrollOf(list).Content();
        engine::RectTransform& button = engine::RectTransform::CreateObject("Btn", &content->GetGameObject());
        button.SetSizeDelta({100.0f, height});
    }

    // Initialised before the constructor body runs, so the scene is built while a driver exists.
    // The canvas and range pointers below are never deleted by the fixture.
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
    engine::RectTransform* canvas = nullptr;
    engine::GameObject* range = nullptr;
};

TEST_F(SideLists, RangeFitsBothListsBetweenTheirAnchorsAfterTheFirstFrame)
{
    ASSERT_NE(range, nullptr);
    // Before the first frame the right list still has the prefab's height; the fit to 200 needs
    // one step.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(List("RightList"))->GetRect().height, 400.0f);
    driver.Step(1);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(List("LeftList"))->GetRect().height, 400.0f);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(List("RightList"))->GetRect().height, 200.0f);

    auto* fitter = range->GetComponent<SiderListRange>();
    // With true the right list gets the full 400 again, with false it goes back to 200. Each
    // change is read after one step.
    fitter->SetRight(true);
    driver.Step(1);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(List("RightList"))->GetRect().height, 400.0f);
    fitter->SetRight(false);
    driver.Step(1);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(List("RightList"))->GetRect().height, 200.0f);
}

TEST_F(SideLists, ArrowsShowOnlyWhenTheButtonsNoLongerFit)
{
    // From the first frame on the left frame is 400 high; three 120-high buttons need exactly that:
    // 10 above, 3 x (120 + 10), less one gap, plus 10.
    for (int i = 0; i < 3; ++i) {
        AddButton("LeftList", 120.0f);
    }
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowTop"));
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowBtm"));
    // A quarter of a second is longer than the 0.2 s between checks, so at least one check falls
    // into it.
    driver.StepSeconds(0.25f);
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowTop"));
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowBtm"));
    EXPECT_FALSE(ScrollOf("LeftList").Enabled());

    // One more: the list at its top shows the bottom arrow only, and scrolls.
    AddButton("LeftList", 120.0f);
    // Four buttons need 10 + 4 x 120 + 3 x 10 + 10 = 530, which is 130 more than the frame's 400,
    // so scrolling is switched on.
    driver.StepSeconds(0.25f);
    EXPECT_TRUE(ScrollOf("LeftList").Enabled());
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowTop"));
    EXPECT_TRUE(ArrowShown("LeftList", "ArrowBtm"));

    // Scrolled to the bottom: the top arrow only.
    ScrollOf("LeftList").SetVerticalNormalizedPosition(0.0f);
    // Normalized position 0 is the bottom of the content and 1 its top, so nothing is left below
    // here.
    driver.StepSeconds(0.25f);
    EXPECT_TRUE(ArrowShown("LeftList", "ArrowTop"));
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowBtm"));

    // Half way: both.
    ScrollOf("LeftList").SetVerticalNormalizedPosition(0.5f);
    driver.StepSeconds(0.25f);
    EXPECT_TRUE(ArrowShown("LeftList", "ArrowTop"));
    EXPECT_TRUE(ArrowShown("LeftList", "ArrowBtm"));

    // A button hidden: the rest fit again, the arrows go and the list moves back to its top.
    engine::RectTransform* content = ScrollOf("LeftList").Content();
    // Makes sure the list really is scrolled, otherwise the check for 0 at the end would prove
    // nothing.
    ASSERT_GT(content->AnchoredPosition().y, 1.0f);
    // Index 3 is the fourth button; without it the content needs 400 again, exactly the frame's
    // height.
    content->GetGameObject().GetChild(3)->SetActive(false);
    driver.StepSeconds(0.25f);
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowTop"));
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowBtm"));
    EXPECT_FALSE(ScrollOf("LeftList").Enabled());
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(SideLists, TheCheckRunsFiveTimesASecond)
{
    for (int i = 0; i < 4; ++i) {
        AddButton("LeftList", 120.0f);
    }
    // The four buttons overflow from the start, but one frame of 0.1 s does not reach the 0.2 s
    // interval. The second frame does, and only then the arrow appears.
    driver.Step(1, 0.1f);
    EXPECT_FALSE(ArrowShown("LeftList", "ArrowBtm"));
    driver.Step(1, 0.1f);
    EXPECT_TRUE(ArrowShown("LeftList", "ArrowBtm"));
}

// A tab bar of seven dots in one toggle group on a panel that slides by 30.
class TabBar : public ::testing::Test {
protected:
    TabBar()
    {
        engine::GameObject& root = engine::GameObject::Create("TabBar");
        bar = &root.AddComponent<ScrollTabBarEx>();
        bar->moveDelta = 30.0f;
        engine::GameObject& panelObject = engine::GameObject::Create("panel", &root);
        // A start position other than zero shows whether a slide returns to the panel's own place
        // or merely to the origin.
        panelObject.GetTransform().SetLocalPosition({5.0f, 7.0f, 0.0f});
        auto& group = panelObject.AddComponent<engine::ToggleGroup>();
        std::vector<engine::Ref<engine::Toggle>> toggles;
        for (int i = 0; i < 7; ++i) {
            auto& dot =
                engine::GameObject::Create("Dot" + std::to_string(i), &panelObject).AddComponent<engine::Toggle>();
            // Only dot 1 starts on, so the group holds a single lit toggle before InitTabBar is
            // called.
            dot.SetIsOn(i == 1);
            dot.SetGroup(&group);
            dots.push_back(&dot);
        }
        bar->SetDots(dots);
        panel = &panelObject.GetTransform();
        driver.Step(1);
    }

    // Returns the index of the lit dot, or -1 when none is lit. A second lit dot is recorded as a
    // test failure, and the higher index is then returned.
    int LitDot() const
    {
        int lit = -1;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            if (dots[i]->IsOn()) {
                EXPECT_EQ(lit, -1) << "two dots lit";
                lit = static_cast<int>(i);
            }
        }
        return lit;
    }

    engine::testing::Driver driver;
    ScrollTabBarEx* bar = nullptr;
    std::vector<engine::Toggle*> dots;
    engine::Transform* panel = nullptr;
};

TEST_F(TabBar, FewPagesHaveOneDotEach)
{
    // Five pages fit into seven dots, so dots 0 to 4 stay active, page n lights dot n and the
    // panel has no reason to slide.
    bar->InitTabBar(5, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(dots[static_cast<std::size_t>(i)]->GetGameObject().ActiveSelf(), i < 5) << i;
    }
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(bar->CurrentIndex(), page);
        EXPECT_EQ(LitDot(), page);
        // The fifth pass calls this on page 4, the last one, where it must change nothing.
        bar->ScrollRight();
        driver.StepSeconds(0.4f);
        EXPECT_FLOAT_EQ(panel->LocalPosition().x, 5.0f);
    }
    // The last page: nothing more.
    EXPECT_EQ(bar->CurrentIndex(), 4);
    bar->ScrollLeft();
    EXPECT_EQ(LitDot(), 3);
}

TEST_F(TabBar, ManyPagesSlideTheRowWhileTheMiddleDotStaysLit)
{
    engine::ScopedLogCapture log;
    bar->InitTabBar(20, 0);
    EXPECT_TRUE(log.Contains("LightIndex: 1", engine::LogLevel::Info));
    for (const engine::Toggle* dot : dots) {
        EXPECT_TRUE(dot->GetGameObject().ActiveSelf());
    }
    // Dot for each of the 20 pages: pages 0 to 2 light dots 1 to 3, pages 3 to 17 keep dot 3, and
    // pages 18 and 19 light dots 4 and 5.
    const int expectedLit[20] = {1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5};
    EXPECT_EQ(LitDot(), 1);
    for (int page = 1; page < 20; ++page) {
        bar->ScrollRight();
        EXPECT_EQ(bar->CurrentIndex(), page);
        EXPECT_EQ(LitDot(), expectedLit[page]) << page;
        // The panel slides exactly when the lit dot stays where it was. From page 2 to 3 both
        // entries are 3, so it slides; from page 17 to 18 the dot goes from 3 to 4 and the panel
        // rests.
        const bool slides = expectedLit[page] == expectedLit[page - 1];
        // Six frames of 1/60 s make 0.1 s, a moment inside the slide. The further 0.3 s below lets
        // it finish, with the panel back at x = 5.
        driver.Step(6, 1.0f / 60.0f);
        EXPECT_EQ(panel->LocalPosition().x < 5.0f - 1.0f, slides) << page;
        driver.StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(panel->LocalPosition().x, 5.0f) << page;
        EXPECT_FLOAT_EQ(panel->LocalPosition().y, 7.0f) << page;
    }
    // The last page: nothing; and back from it the window slides the other way.
    bar->ScrollRight();
    EXPECT_EQ(bar->CurrentIndex(), 19);
    // Three steps back from page 19 lead to pages 18, 17 and 16, lighting dots 4, 3 and 3. Only
    // the last step keeps its dot, so that one slides, now towards larger x.
    bar->ScrollLeft();
    bar->ScrollLeft();
    bar->ScrollLeft();
    EXPECT_EQ(LitDot(), 3);
    driver.Step(6, 1.0f / 60.0f);
    EXPECT_GT(panel->LocalPosition().x, 5.0f + 1.0f);
    // Dots 0 and 6 were never lit.
    EXPECT_FALSE(dots[0]->IsOn());
    EXPECT_FALSE(dots[6]->IsOn());
}

TEST_F(TabBar, ASecondStepStopsTheSlideAndPutsThePanelBackFirst)
{
    // Page 5 lies in the middle stretch, so both steps that follow keep dot 3 lit and slide.
    bar->InitTabBar(20, 5);
    EXPECT_EQ(LitDot(), 3);
    bar->ScrollRight();
    driver.Step(6, 1.0f / 60.0f);
    ASSERT_LT(panel->LocalPosition().x, 4.0f);
    // This comes 0.1 s into the first slide. If the new slide began at the displaced position, the
    // panel would drift further from x = 5 with each quick step.
    bar->ScrollRight();
    EXPECT_FLOAT_EQ(panel->LocalPosition().x, 5.0f);
    driver.Step(6, 1.0f / 60.0f);
    EXPECT_LT(panel->LocalPosition().x, 4.0f);
    driver.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(panel->LocalPosition().x, 5.0f);
    // Both steps count, 5 + 2 = 7, although the first slide was cut short.
    EXPECT_EQ(bar->CurrentIndex(), 7);

    // Page 0 going back: nothing.
    bar->InitTabBar(20, 0);
    bar->ScrollLeft();
    EXPECT_EQ(bar->CurrentIndex(), 0);
    EXPECT_EQ(LitDot(), 1);
}

// The shipped tab bar: seven dots on the sliding "panel", each naming the group on its parent.
TEST(TabBarTemplate, TheShippedBarLightsOneDotPerPageAndPutsItsPanelBack)
{
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
    RegisterGameComponents();
    engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
    canvas.GetGameObject().AddComponent<engine::Canvas>();
    engine::GameObject* root = engine::Instantiate("UIManager/Common/ScrollTabBarEx", &canvas.GetGameObject());
    ASSERT_NE(root, nullptr);
    driver.Step(1);
    auto* bar = root->GetComponent<ScrollTabBarEx>();
    engine::GameObject* panelObject = root->FindChild("panel");
    ASSERT_NE(panelObject, nullptr);
    // The prefab's own position is the reference, so moving the panel in the prefab does not break
    // the test.
    const engine::Vector3 start = panelObject->GetTransform().LocalPosition();
    std::vector<engine::Toggle*> dots;
    for (int i = 0; i < 7; ++i) {
        auto* dot = panelObject->FindChild("Dot" + std::to_string(i))->GetComponent<engine::Toggle>();
        // The shared group is what switches the other dots off when one is lit, so a dot outside
        // it could stay lit beside another.
        EXPECT_EQ(dot->Group(), panelObject->GetComponent<engine::ToggleGroup>()) << i;
        dots.push_back(dot);
    }

    bar->InitTabBar(20, 0);
    bar->ScrollRight();
    bar->ScrollRight();
    bar->ScrollRight(); // page 3: the window slides, the middle dot stays lit
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i]->IsOn(), i == 3) << i;
    }
    driver.Step(6, 1.0f / 60.0f);
    EXPECT_NE(panelObject->GetTransform().LocalPosition().x, start.x);
    driver.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(panelObject->GetTransform().LocalPosition().x, start.x);
}

} // namespace
