/*
 * Drives small UI components through simulated pointer input and stepped frames, then reads back
 * their visible state: colours, scale, rotation, sprites and row positions. A common fixture
 * supplies a tappable object under the UI root, and two derived fixtures add a toggle made from a
 * template and a hand-built scroll view. Pointer tests work out a screen point from an object's
 * path, press there, step time and release. The list tests instead move the content rectangle and
 * raise the scroll event themselves, so they depend on no drag physics.
 */
#include "foundation/components/ButtonEffect.h"
#include "foundation/components/ClickScale.h"
#include "foundation/components/GlobalClickHandler.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/components/LoadingRotate.h"
#include "foundation/components/LoopScroll.h"
#include "foundation/components/ToggleButton.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Recorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/notify/AppMessenger.h"
#include "services/UserData.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class CommonComponentTest : public foundation_test::ScreenFixture {
protected:
    /// A tappable UI object under Root, centred, 200 x 100.
    GameObject& Button(const std::string& name)
    {
        RectTransform& rect = RectTransform::CreateObject(name, &ui.Root()->GetGameObject());
        rect.SetSizeDelta(Vector2(200, 100));
        // The press feedback tests read their tint from this Image, so it has to be on the button
        // itself.
        rect.GetGameObject().AddComponent<engine::Image>();
        return rect.GetGameObject();
    }
    // The driver looks objects up by path, so two objects with the same name under Root would be
    // ambiguous to it.
    std::string PathOf(const GameObject& object) const { return object.Path(); }
};

// ----- press feedback -----

TEST_F(CommonComponentTest, ButtonEffectGreysWhilePressedAndWhitensOnRelease)
{
    GameObject& button = Button("BtnTint");
    GameObject& label = GameObject::Create("Label", &button);
    auto& text = label.AddComponent<engine::RichLabel>();
    text.SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    GameObject& hidden = GameObject::Create("Hidden", &button);
    auto& hiddenImage = hidden.AddComponent<engine::Image>();
    hiddenImage.SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    // Hidden before the press, so the tint must skip it while still reaching the active label
    // beside it.
    hidden.SetActive(false);
    button.AddComponent<ButtonEffect>();
    const Vector2 centre = *driver.ScreenPointOf(PathOf(button));

    driver.PointerDown(centre);
    EXPECT_EQ(button.GetComponent<engine::Image>()->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(text.GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(hiddenImage.GetColor(), Color(0.1f, 0.1f, 0.1f, 1)); // inactive ones are left alone
    driver.PointerUp(centre);
    EXPECT_EQ(text.GetColor(), Color::White()); // white is the rest state, not the earlier colour
}

TEST_F(CommonComponentTest, ADisabledButtonEffectLeavesColoursAlone)
{
    GameObject& button = Button("BtnTint");
    button.GetComponent<engine::Image>()->SetColor(Color(0.3f, 0.3f, 0.3f, 1));
    // This is the component's own flag, not SetEnabled: the component stays attached and the press
    // still happens, but neither the grey nor the white may be applied.
    button.AddComponent<ButtonEffect>().disable = true;
    const Vector2 centre = *driver.ScreenPointOf(PathOf(button));
    driver.PointerDown(centre);
    driver.PointerUp(centre);
    EXPECT_EQ(button.GetComponent<engine::Image>()->GetColor(), Color(0.3f, 0.3f, 0.3f, 1));
}

TEST_F(CommonComponentTest, ClickScaleGrowsWhilePressedAndAQuickTapEndsAtOne)
{
    GameObject& button = Button("BtnScale");
    button.AddComponent<ClickScale>();
    // Taken before the press, so the release lands on the same spot even though the button has
    // grown by then.
    const Vector2 centre = *driver.ScreenPointOf(PathOf(button));
    driver.PointerDown(centre);
    driver.StepSeconds(0.3f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.2f, 1e-4f);
    driver.PointerUp(centre);
    driver.StepSeconds(0.2f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // A tap releases long before the growth could finish, so this catches a leftover grow
    // animation that would pull the scale back up after the release.
    ASSERT_TRUE(driver.Tap(PathOf(button)));
    driver.StepSeconds(0.2f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(CommonComponentTest, DisablingClickScaleStopsTheScaleWhereItIs)
{
    GameObject& button = Button("BtnScale");
    ClickScale& scale = button.AddComponent<ClickScale>();
    driver.PointerDown(*driver.ScreenPointOf(PathOf(button)));
    // Three frames leave the growth part-way, which the bounds of 1.0 and 1.2 below confirm;
    // otherwise the stop would prove nothing.
    driver.Step(3);
    scale.SetEnabled(false);
    const float stopped = button.GetTransform().LocalScale().x;
    EXPECT_GT(stopped, 1.0f);
    EXPECT_LT(stopped, 1.2f);
    driver.StepSeconds(0.5f);
    // Compared exactly, with the pointer still down: after disabling, nothing may write the scale
    // again.
    EXPECT_EQ(button.GetTransform().LocalScale().x, stopped);
}

// ----- spinner and switch -----

TEST_F(CommonComponentTest, LoadingRotateTurnsAtItsSpeedInGameTime)
{
    GameObject& spinner = GameObject::Create("Spinner");
    spinner.AddComponent<LoadingRotate>();
    // Five steps of 0.1 s make 0.5 s, so 100 degrees means 200 degrees per second.
    driver.Step(5, 0.1f);
    EXPECT_NEAR(spinner.GetTransform().LocalEulerAngles().z, 100.0f, 1e-3f);
}

class ToggleTest : public CommonComponentTest {
protected:
    // A constructor cannot use the ASSERT macros, because they return from the function, so the
    // test body checks the instantiated object for null.
    ToggleTest()
    {
        engine::Templates::ClearCache();
        object = engine::Instantiate("UIManager/Test/ToggleButton", &ui.Root()->GetGameObject());
    }
    GameObject* object = nullptr;
};

TEST_F(ToggleTest, EachClickFlipsTheStateShowsItsImageAndRaisesToggle)
{
    ASSERT_NE(object, nullptr);
    ToggleButton& toggle = *object->GetComponent<ToggleButton>();
    engine::testing::Recorder recorder;
    // Declared after the recorder, so it is destroyed first and the subscription ends while the
    // recorder still exists.
    engine::ScopedSubscription subscription(toggle.Toggle.Subscribe(recorder.Listener<bool>("toggle")));
    EXPECT_TRUE(toggle.IsOn());
    // Nothing is applied at start: both images show as the template has them.
    EXPECT_TRUE(toggle.ImgOn->GetGameObject().ActiveSelf());
    EXPECT_TRUE(toggle.ImgOff->GetGameObject().ActiveSelf());

    ASSERT_TRUE(driver.Tap(object->Path()));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(toggle.ImgOn->GetGameObject().ActiveSelf());
    EXPECT_TRUE(toggle.ImgOff->GetGameObject().ActiveSelf());
    // Calling the handler directly must have the same effect as the tap above.
    toggle.OnClick();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.ImgOn->GetGameObject().ActiveSelf());
    EXPECT_FALSE(toggle.ImgOff->GetGameObject().ActiveSelf());
    EXPECT_EQ(recorder.Entries(), (std::vector<std::string>{"toggle(False)", "toggle(True)"}));

    // The state is already true, yet Toggle is raised again: setting does not filter out unchanged
    // values, so a listener that calls SetIsOn from its own callback could loop.
    toggle.SetIsOn(true);
    EXPECT_EQ(recorder.Count("toggle(True)"), 2);
}

// ----- avatar and tap detector -----

TEST_F(CommonComponentTest, HeadFrameShowsTheHeadOfTheIdAndLeavesTheFrame)
{
    engine::Templates::ClearCache();
    GameObject* object = engine::Instantiate("UIManager/Test/HeadFrame", &ui.Root()->GetGameObject());
    ASSERT_NE(object, nullptr);
    HeadFrame& head = *object->GetComponent<HeadFrame>();
    ASSERT_TRUE(head.img_head);
    ASSERT_TRUE(head.img_frame);
    EXPECT_TRUE(head.Skeleton_frame);
    const struct {
        const char* id;
        const char* sprite;
    } cases[] = {{"7", "Head_7"}, {"not a number", "Head_0"}, {"-1", "Head_5"}, {"99", ""}};
    // The stored id is the fallback for "-1", which therefore shows Head_5. Text that is no number
    // counts as 0 instead, and 99 leaves no sprite at all.
    UserData::SetHeadID(5);
    for (const auto& c : cases) {
        head.SetHeadFrame(c.id, "3");
        const auto& sprite = head.img_head->GetSprite();
        EXPECT_EQ(sprite ? sprite->name : "", c.sprite) << c.id;
        // The frame id "3" is passed every time, but the template's own frame sprite must survive.
        EXPECT_EQ(head.img_frame->GetSprite()->name, "frame_gold");
    }
    // The head id is static state that outlives this test, so it is put back to 0.
    UserData::SetHeadID(0);
}

TEST_F(CommonComponentTest, GlobalClickHandlerAnnouncesEachPressOnce)
{
    GameObject::Create("GlobalClick").AddComponent<GlobalClickHandler>();
    int clicks = 0;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::GlobalClick),
                                           engine::Delegate<void()>([&clicks] { ++clicks; }));
    driver.PointerDown(Vector2(100, 100));
    // Ten held frames must not add to the count, since only the press itself is announced.
    driver.Step(10); // held
    driver.PointerUp(Vector2(100, 100));
    EXPECT_EQ(clicks, 1);
    driver.TapAt(Vector2(300, 300));
    EXPECT_EQ(clicks, 2);
}

// ----- the recycling list -----

class LoopScrollTest : public CommonComponentTest {
protected:
    // Builds a view 500 high whose content hangs from the top edge, so a larger positive y on the
    // content means scrolled further down. The item template is a child of the view rather than of
    // the content, and is inactive so that it does not show as a row.
    LoopScrollTest()
    {
        RectTransform& view = RectTransform::CreateObject("ScList", &ui.Root()->GetGameObject());
        view.SetSizeDelta(Vector2(400, 500));
        RectTransform& content = RectTransform::CreateObject("Content", &view.GetGameObject());
        content.SetAnchorMin(Vector2(0, 1));
        content.SetAnchorMax(Vector2(1, 1));
        content.SetPivot(Vector2(0.5f, 1));
        content.SetSizeDelta(Vector2(0, 0));
        scroll = &view.GetGameObject().AddComponent<engine::ScrollRect>();
        scroll->SetContent(&content);
        contentRect = &content;
        RectTransform& item = RectTransform::CreateObject("Item", &view.GetGameObject());
        item.SetSizeDelta(Vector2(380, 110));
        item.GetGameObject().SetActive(false);
        itemTemplate = &item.GetGameObject();
    }

    // Reads the shown row numbers in list order. It relies on LoopScroll naming each item after
    // its row; std::stoi throws on a name that does not start with a number.
    std::vector<int> Rows(const LoopScroll& list) const
    {
        std::vector<int> rows;
        for (GameObject* item : list.Items()) {
            if (item->ActiveSelf()) {
                rows.push_back(std::stoi(item->Name()));
            }
        }
        return rows;
    }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    GameObject* itemTemplate = nullptr;
    // Row indices passed to the fill callback, in call order; a test clears it to look at one
    // scroll alone.
    std::vector<int> filled;
};

TEST_F(LoopScrollTest, InitPlacesTheRowsFromItsStartClampedToTheData)
{
    const struct {
        int maxItem;
        int maxData;
        int curIndex;
        std::vector<int> rows;
        int tail;
    } cases[] = {
        {5, 3, 0, {0, 1, 2}, 2},
        {5, 20, 10, {10, 11, 12, 13, 14}, 14},
        {5, 20, 18, {15, 16, 17, 18, 19}, 19},
        {5, 0, 0, {}, -1},
    };
    for (const auto& c : cases) {
        // A start too near the end is pulled back to fill the window: with 20 rows and 5 items, 18
        // becomes 20 - 5 = 15. With no data there are no rows and the tail is -1.
        LoopScroll list(*scroll, 20.0f, -10.0f);
        std::vector<int> calls;
        list.Init(
            *itemTemplate, c.maxItem, c.maxData, [&calls](GameObject&, int index) { calls.push_back(index); },
            c.curIndex);
        EXPECT_EQ(Rows(list), c.rows) << c.maxData << " from " << c.curIndex;
        // The callback runs once per placed row, in row order.
        EXPECT_EQ(calls, c.rows);
        EXPECT_EQ(list.TailIndex(), c.tail);
        // Rows of 100 (110 and a spacing of -10), under a top gap of 20.
        EXPECT_EQ(contentRect->SizeDelta().y, 20.0f + 100.0f * static_cast<float>(c.maxData));
        for (GameObject* item : list.Items()) {
            const int row = std::stoi(item->Name());
            // Row 2, for example, sits at -100 * 2 - 20 = -220.
            EXPECT_EQ(RectTransform::Of(*item)->AnchoredPosition(),
                      Vector2(0, -100.0f * static_cast<float>(row) - 20.0f));
            EXPECT_EQ(RectTransform::Of(*item)->Pivot(), Vector2(0.5f, 1));
        }
        // The next case builds a new list on the same content, so this case's rows must go first.
        // The template is not among the items and stays usable.
        for (GameObject* item : list.Items()) {
            engine::Destroy(*item);
        }
        driver.Step();
    }
}

TEST_F(LoopScrollTest, ScrollingRecyclesRowsAndStopsAtBothEnds)
{
    LoopScroll list(*scroll, 0.0f, 0.0f);
    list.Init(*itemTemplate, 5, 20, [this](GameObject&, int index) { filled.push_back(index); }, 0);
    EXPECT_EQ(Rows(list), (std::vector<int>{0, 1, 2, 3, 4}));
    filled.clear();

    // Past two whole rows of 110: rows 0 and 1 move to the end as rows 5 and 6.
    contentRect->SetAnchoredPosition(Vector2(0, 250));
    // The event argument is the same in every call here, so the outcome depends on the content's
    // position: 250 is two rows of 110 plus 30.
    scroll->OnValueChanged().Invoke(Vector2(0, 0));
    EXPECT_EQ(Rows(list), (std::vector<int>{2, 3, 4, 5, 6}));
    // Only the recycled rows are filled again; rows 2 to 4 stay on screen untouched.
    EXPECT_EQ(filled, (std::vector<int>{5, 6}));

    // Far past the end: the last row is placed and recycling stops.
    contentRect->SetAnchoredPosition(Vector2(0, 100000));
    scroll->OnValueChanged().Invoke(Vector2(0, 0));
    // One event has to catch up over many rows, and it ends with a full window, 15 to 19, not with
    // blanks after the data.
    EXPECT_EQ(Rows(list), (std::vector<int>{15, 16, 17, 18, 19}));
    EXPECT_EQ(list.TailIndex(), 19);

    // Back to the top: it stops at row 0.
    contentRect->SetAnchoredPosition(Vector2(0, -500));
    scroll->OnValueChanged().Invoke(Vector2(0, 0));
    EXPECT_EQ(Rows(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.HeadIndex(), 0);
    // Siblings follow the rows.
    EXPECT_EQ(list.Items().front()->GetSiblingIndex(), 0u);
}

TEST_F(LoopScrollTest, AnEmptyListIgnoresScrollingAndALoweredCountStopsRecycling)
{
    // Never given an Init, so it has no template or items; a scroll event must still pass without
    // harm.
    LoopScroll empty(*scroll, 0.0f, 0.0f);
    contentRect->SetAnchoredPosition(Vector2(0, 1000));
    scroll->OnValueChanged().Invoke(Vector2(0, 0));
    EXPECT_TRUE(empty.Items().empty());

    LoopScroll list(*scroll, 0.0f, 0.0f);
    // A null fill callback is accepted, and rows 10 to 14 are placed without one.
    list.Init(*itemTemplate, 5, 20, nullptr, 10);
    list.SetDataCount(8); // below the rows already placed, without a refresh
    contentRect->SetAnchoredPosition(Vector2(0, 100000));
    scroll->OnValueChanged().Invoke(Vector2(0, 0));
    // With 20 rows this scroll would run on to 19. The tail, 14, is already beyond the new last
    // row, 7, so nothing moves, and the rows already placed are not pulled back either.
    EXPECT_EQ(list.TailIndex(), 14);
}

} // namespace
