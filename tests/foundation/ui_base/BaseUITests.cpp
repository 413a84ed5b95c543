/*
 * Exercises the base class of the screens: its lifecycle hooks, notification listeners, binding of
 * child elements by name, deferred calls and the tip pop-in animation. A recording subclass logs
 * the hooks as the driver steps frames, so the expected logs fix both their order and the frame
 * they run in. Listeners are registered at creation and stay until destruction, whereas the
 * periodic hooks and deferred calls stop when the object is deactivated. Binding is tested by
 * building a tree of named children first and then calling AutoBindingUI.
 */
#include "foundation/ui_base/BaseUI.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/testing/Driver.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

/// Records every hook in the order the base calls them.
class RecordingScreen : public BaseUI {
public:
    std::vector<std::string> calls;
    // Copied into the base's list by AddNotify, so they have to be in place before the creation
    // hook runs.
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> received;

    void OnItemAwake() override { calls.push_back("awake"); }
    void OnItemStart() override { calls.push_back("start"); }
    void OnItemDestroy() override
    {
        calls.push_back("destroy");
        // The recorder goes away with its object, so the log is copied out to the test while it
        // still exists.
        if (destroyed != nullptr) {
            *destroyed = calls;
        }
    }
    std::vector<std::uint32_t>& AddNotify() override
    {
        calls.push_back("notify");
        // Appends to the base's own list and returns that same list; the base registers what it
        // finds there.
        notifyList.insert(notifyList.end(), ids.begin(), ids.end());
        return notifyList;
    }
    void HandleNoti(const Notification& notification) override { received.push_back(notification.name); }
    // The frame number is part of the entry, so a test can tell when a hook ran and not just that
    // it did.
    void OneSecondExecute() override { calls.push_back("second@" + std::to_string(engine::Time::FrameCount())); }
    void OneFrameExecute() override { calls.push_back("frame@" + std::to_string(engine::Time::FrameCount())); }

    // Opens the list to a test that changes it after registration.
    std::vector<std::uint32_t>& List() { return notifyList; }
    std::vector<std::string>* destroyed = nullptr;
};

class BaseUITest : public ::testing::Test {
protected:
    engine::testing::Driver driver;

    /// A screen on a new object; its ids are set before its creation hook runs.
    RecordingScreen& MakeScreen(std::vector<std::uint32_t> ids = {}, bool active = true)
    {
        // Activity is set before the component goes on. On an active object the creation hook runs
        // while the component is being added; on an inactive one it waits for activation.
        GameObject& object = GameObject::Create("Screen");
        object.SetActive(active);
        auto screen = std::make_unique<RecordingScreen>();
        screen->ids = std::move(ids);
        // Taken before the pointer is moved away; it stays valid because the move hands over the
        // same component.
        RecordingScreen& ref = *screen;
        object.AddComponentInstance(std::move(screen));
        return ref;
    }
};

// ----- lifecycle -----

TEST_F(BaseUITest, HooksRunInTheLifecycleOrder)
{
    std::vector<std::string> atDestroy;
    RecordingScreen& screen = MakeScreen({NotifyConst::RefreshShop});
    screen.destroyed = &atDestroy;
    // Both entries are there before any frame has been stepped.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"awake", "notify"}));
    EXPECT_EQ(screen.SelfObject.Get(), &screen.GetGameObject());
    EXPECT_TRUE(NotificationController::Instance().HasEventListener(NotifyConst::RefreshShop));

    // The one-second hook runs in frame 1 as part of the start. Only 0.2 s gather in two steps, so
    // it does not run again.
    driver.Step(2, 0.1f);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"awake", "notify", "start", "second@1", "frame@1", "frame@2"}));

    engine::Destroy(screen.GetGameObject());
    driver.Step(1, 0.1f);
    // Read from the copy, since the screen no longer exists after this step.
    ASSERT_FALSE(atDestroy.empty());
    EXPECT_EQ(atDestroy.back(), "destroy");
    EXPECT_FALSE(NotificationController::Instance().HasEventListener(NotifyConst::RefreshShop));
}

TEST(BaseUI, TheSecondHookRunsOnTheFirstFrameThenOnceMoreThanASecondGathered)
{
    // Each row gives a frame length and the frames in which the one-second hook runs. At 0.25 s
    // the sum is exactly 1.0 after frame 4 and 1.25 after frame 5; it then restarts from zero, so
    // the next run is in frame 10.
    const struct {
        float dt;
        std::vector<std::int64_t> frames;
    } cases[] = {
        {0.4f, {1, 3, 6, 9}}, // 1.2 s gathered at every third frame, the excess dropped
        {0.5f, {1, 3, 6, 9}}, // exactly 1.0 is not more than a second
        {0.25f, {1, 5, 10}},
        // Once a frame from the per-frame step; the first frame also runs it from the start.
        {1.5f, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        // A new driver for each row starts the frame count again, so the expected numbers do not
        // depend on earlier rows.
        engine::testing::Driver driver;
        GameObject& object = GameObject::Create("Screen");
        RecordingScreen& screen = object.AddComponent<RecordingScreen>();
        driver.Step(10, c.dt);
        std::vector<std::int64_t> seconds;
        for (const std::string& call : screen.calls) {
            // Keeps the entries that begin with the prefix; its seven characters are cut off to
            // leave the frame number.
            if (call.rfind("second@", 0) == 0) {
                seconds.push_back(std::stoll(call.substr(7)));
            }
        }
        EXPECT_EQ(seconds, c.frames) << "dt " << c.dt;
    }
}

TEST_F(BaseUITest, AScreenCreatedInactiveWaitsAndADeactivatedOneKeepsItsListeners)
{
    RecordingScreen& screen = MakeScreen({NotifyConst::RefreshShop}, false);
    driver.Step(3, 0.1f);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(NotificationController::Instance().HasEventListener(NotifyConst::RefreshShop));

    screen.GetGameObject().SetActive(true);
    driver.Step(1, 0.1f);
    // Three frames went by while the object was inactive, so the first frame of the screen is
    // number 4.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"awake", "notify", "start", "second@4", "frame@4"}));

    screen.GetGameObject().SetActive(false);
    screen.calls.clear();
    // Two seconds pass, enough for the one-second hook to have run if deactivation did not stop
    // it.
    driver.Step(20, 0.1f);
    EXPECT_TRUE(screen.calls.empty());
    // Deactivation does not unregister, so the notification still arrives. A screen must therefore
    // be ready to handle one while hidden.
    NotificationController::Instance().SendNotification(NotifyConst::RefreshShop);
    EXPECT_EQ(screen.received, (std::vector<std::uint32_t>{NotifyConst::RefreshShop}));
}

// ----- notifications -----

TEST_F(BaseUITest, ListedIdsReachHandleNotiOncePerListing)
{
    // RefreshShop is listed twice and so registered twice: one send reaches HandleNoti two times.
    // BuyNoAd is not listed and does not arrive.
    RecordingScreen& screen =
        MakeScreen({NotifyConst::RefreshShop, NotifyConst::RankingListRefresh, NotifyConst::RefreshShop});
    NotificationController& bus = NotificationController::Instance();
    bus.SendNotification(NotifyConst::RefreshShop);
    bus.SendNotification(NotifyConst::RankingListRefresh);
    bus.SendNotification(NotifyConst::BuyNoAd);
    EXPECT_EQ(screen.received, (std::vector<std::uint32_t>{NotifyConst::RefreshShop, NotifyConst::RefreshShop,
                                                           NotifyConst::RankingListRefresh}));

    // An id added after creation is not registered; removing it at destruction leaves the bus alone.
    screen.List().push_back(NotifyConst::BuyNoAd);
    // Registers a real listener for the id that the first screen holds in its list without having
    // registered it. Destroying the first screen must leave this one in place.
    RecordingScreen& other = MakeScreen({NotifyConst::BuyNoAd});
    engine::Destroy(screen.GetGameObject());
    driver.Step();
    // Both registrations of the doubled id have to be gone, not just one.
    EXPECT_FALSE(bus.HasEventListener(NotifyConst::RefreshShop));
    EXPECT_FALSE(bus.HasEventListener(NotifyConst::RankingListRefresh));
    bus.SendNotification(NotifyConst::BuyNoAd);
    EXPECT_EQ(other.received, (std::vector<std::uint32_t>{NotifyConst::BuyNoAd}));
}

// ----- binding -----

/// A screen that binds members of its own.
class BindingScreen : public BaseUI {
public:
    engine::Ref<engine::Button> BtnClose;
    engine::Ref<engine::Label> m_Title;
    engine::Ref<engine::Image> ImgIcon;
    engine::Ref<engine::Image> TextWrongKind; // a label is bound under this key
    // No element of this name is created, so the member is expected to stay null.
    engine::Ref<engine::Button> BtnMissing;

protected:
    void AutoBindingMembers(AutoBinding& bind) override
    {
        // Each call ties a member to one or more names and returns the binder, which allows the
        // chain. m_Title has two names; the tests create an element only under the second,
        // TextTitle.
        bind(BtnClose, "BtnClose")(m_Title, "m_Title", "TextTitle")(ImgIcon, "ImgIcon")(TextWrongKind, "TextWrongKind")(
            BtnMissing, "BtnMissing");
    }
};

// Creates a named child holding one component of the wanted kind, since it is the pairing of name
// prefix and component that binding looks at.
template <class T>
T& Add(GameObject& parent, const std::string& name)
{
    GameObject& child = GameObject::Create(name, &parent);
    return child.AddComponent<T>();
}

// The members initialise in the order written: the object, then the screen on it, then the child
// that needs the object as its parent. The elements come later, so each test calls AutoBindingUI
// itself once its tree is ready.
class BindingTest : public BaseUITest {
protected:
    GameObject& root = GameObject::Create("Screen");
    BindingScreen& screen = root.AddComponent<BindingScreen>();
    GameObject& frame = GameObject::Create("Frame", &root);
};

TEST_F(BindingTest, NamesBindByTheFirstMatchingPrefix)
{
    // The key ends at the colon: the element is found as BtnClose and not under its full name.
    engine::Button& close = Add<engine::Button>(frame, "BtnClose:2");
    GameObject& panel = GameObject::Create("GoPanel", &frame);
    engine::Label& title = Add<engine::Label>(frame, "TextTitle");
    engine::ScrollRect& scroll = Add<engine::ScrollRect>(frame, "ScList");
    engine::Image& icon = Add<engine::Image>(frame, "ImgIcon");
    engine::RawImage& photo = Add<engine::RawImage>(frame, "RImgPhoto");
    engine::Slider& slider = Add<engine::Slider>(frame, "SliderVolume");
    engine::Toggle& toggle = Add<engine::Toggle>(frame, "ToggleMusic");
    engine::InputField& input = Add<engine::InputField>(frame, "InputName");
    engine::SkeletonGraphic& skeleton = Add<engine::SkeletonGraphic>(frame, "SkeletonFrame");
    // With the colon in front nothing is left of the name before it, so the button is not bound.
    Add<engine::Button>(frame, ":BtnHidden");
    Add<engine::Image>(frame, "BtnIcon");   // no button: binds nothing
    Add<engine::Button>(frame, "btnLower"); // prefixes are case-sensitive
    Add<engine::Image>(frame, "Icon");      // no prefix
    GameObject& hidden = GameObject::Create("GoHidden", &frame);
    hidden.SetActive(false); // inactive ones count too

    // Has to come after all the elements above are in place, because later additions are not
    // picked up.
    screen.AutoBindingUI();
    EXPECT_TRUE(screen.IsBound());
    EXPECT_EQ(screen.GetItem<engine::Button>("BtnClose"), &close);
    EXPECT_EQ(screen.GetItem<engine::Button>("BtnClose:2"), nullptr);
    EXPECT_EQ(screen.GetItem<GameObject>("GoPanel"), &panel);
    EXPECT_EQ(screen.GetItem<GameObject>("GoHidden"), &hidden);
    EXPECT_EQ(screen.GetItem<engine::Label>("TextTitle"), &title);
    EXPECT_EQ(screen.GetItem<engine::ScrollRect>("ScList"), &scroll);
    EXPECT_EQ(screen.GetItem<engine::Image>("ImgIcon"), &icon);
    EXPECT_EQ(screen.GetItem<engine::RawImage>("RImgPhoto"), &photo);
    EXPECT_EQ(screen.GetItem<engine::Slider>("SliderVolume"), &slider);
    EXPECT_EQ(screen.GetItem<engine::Toggle>("ToggleMusic"), &toggle);
    EXPECT_EQ(screen.GetItem<engine::InputField>("InputName"), &input);
    EXPECT_EQ(screen.GetItem<engine::SkeletonGraphic>("SkeletonFrame"), &skeleton);
    for (const char* unbound : {":BtnHidden", "BtnIcon", "btnLower", "Icon"}) {
        EXPECT_EQ(screen.GetItem<engine::Object>(unbound), nullptr) << unbound;
    }

    EXPECT_EQ(screen.BtnClose.Get(), &close);
    // Found through the second name of the chain, as no element is called m_Title.
    EXPECT_EQ(screen.m_Title.Get(), &title);
    EXPECT_EQ(screen.ImgIcon.Get(), &icon);
    EXPECT_EQ(screen.BtnMissing.Get(), nullptr);
}

TEST_F(BindingTest, TheShallowestAndThenTheEarliestElementWins)
{
    // A deeper TextTitle in the first branch, a shallower one in a later branch, and a second one at the
    // shallow depth.
    GameObject& deep = GameObject::Create("Deep", &frame);
    // Sits three levels below the screen, in the branch that was created first. A depth-first
    // search would meet it before the shallower ones; the expected result needs a search level by
    // level.
    Add<engine::Label>(deep, "TextTitle");
    engine::Label& shallow = Add<engine::Label>(root, "TextTitle");
    Add<engine::Label>(root, "TextTitle");
    screen.AutoBindingUI();
    EXPECT_EQ(screen.GetItem<engine::Label>("TextTitle"), &shallow);
}

TEST_F(BindingTest, BindingRunsOnceAndKeepsMembersThatHoldAValue)
{
    engine::Image& first = Add<engine::Image>(frame, "ImgIcon");
    engine::Label& wrongKind = Add<engine::Label>(frame, "TextWrongKind");
    engine::Image& preset = Add<engine::Image>(frame, "Preset");
    // The preset image has no known prefix, so the member can hold it only because binding left a
    // value already there alone.
    screen.ImgIcon = &preset;
    screen.AutoBindingUI();
    EXPECT_EQ(screen.ImgIcon.Get(), &preset);
    EXPECT_EQ(screen.TextWrongKind.Get(), nullptr); // a label does not fit an image member
    // The lookup by name is separate from the members: the label is registered under its key even
    // though the image member cannot take it.
    EXPECT_EQ(screen.GetItem<engine::Label>("TextWrongKind"), &wrongKind);

    Add<engine::Button>(frame, "BtnClose");
    // A second call does nothing once the screen is bound, so the button added just before stays
    // unknown.
    screen.AutoBindingUI();
    EXPECT_EQ(screen.GetItem<engine::Button>("BtnClose"), nullptr);
    // The key leads to the element in the tree, although the member of the same name kept its
    // preset.
    EXPECT_EQ(screen.GetItem<engine::Image>("ImgIcon"), &first);
}

// ----- deferred calls -----

TEST_F(BaseUITest, DelayAndNextFrameRunOnTheScreensRoutines)
{
    RecordingScreen& screen = MakeScreen();
    std::vector<std::string> log;
    // At 0.1 s a frame, the 0.3 s are reached in frame 3.
    screen.Delay([&log] { log.push_back("delay@" + std::to_string(engine::Time::FrameCount())); }, 0.3f);
    // The hook stays in place for every later step, so the frame check limits it to one request.
    // Asked for during the render phase, the call still runs at the end of that same frame, 2, and
    // so ahead of the delay.
    driver.App().AddFrameHook(engine::FramePhase::Render, [&screen, &log](float) {
        if (engine::Time::FrameCount() == 2) {
            screen.NextFrame([&log] { log.push_back("end of frame@" + std::to_string(engine::Time::FrameCount())); });
        }
    });
    driver.Step(4, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"end of frame@2", "delay@3"}));

    // Deactivated, the screen's pending calls never run.
    screen.Delay([&log] { log.push_back("lost"); }, 0.1f);
    screen.NextFrame([&log] { log.push_back("lost"); });
    // Deactivating drops the pending routines, and activating again does not bring them back; the
    // log keeps its two entries.
    screen.GetGameObject().SetActive(false);
    screen.GetGameObject().SetActive(true);
    driver.Step(3, 0.1f);
    EXPECT_EQ(log.size(), 2u);
}

// ----- tip pop-in -----

/// A tip node with one row of `count` parts named Part0, Part1, ...
std::vector<GameObject*> TipRow(GameObject& node, int count)
{
    // One row under the node, with the parts as its children, is the nesting PlayTipAnimation
    // works on.
    GameObject& row = GameObject::Create("Row0", &node);
    std::vector<GameObject*> parts;
    for (int i = 0; i < count; ++i) {
        parts.push_back(&GameObject::Create("Part" + std::to_string(i), &row));
    }
    return parts;
}

TEST_F(BaseUITest, TheTipPopInEndsWithTheLastRowsFirstPartAndRestoresScales)
{
    RecordingScreen& screen = MakeScreen();
    GameObject& node = GameObject::Create("Tip");
    const std::vector<GameObject*> parts = TipRow(node, 4);
    for (GameObject* part : parts) {
        // A scale other than 1 shows that the animation returns each part to its own size.
        part->GetTransform().SetLocalScale(engine::Vector3(2.0f, 2.0f, 2.0f));
    }
    // This last row has no parts and must not hold up or repeat the callback, which is timed by
    // Row0's first part.
    GameObject::Create("EmptyRow", &node);
    int done = 0;
    screen.PlayTipAnimation(node.GetTransform(), [&done] { ++done; });
    // All parts are shrunk to zero within the call itself, before the first frame, so none flashes
    // at full size.
    for (GameObject* part : parts) {
        EXPECT_EQ(part->GetTransform().LocalScale(), engine::Vector3(0, 0, 0));
    }
    driver.Step(2, 0.1f);
    // Only 0.2 s have passed; the first part is still growing.
    EXPECT_EQ(done, 0);
    driver.Step(1, 0.1f);
    EXPECT_EQ(done, 1); // 0.3 s: the first part's overshoot
    // The overshoot is 1.1 times the part's own scale: 1.1 * 2.0 = 2.2.
    EXPECT_NEAR(parts[0]->GetTransform().LocalScale().x, 2.2f, 1e-4f);
    // Another second is enough for the last part, which starts 0.35 s late, to grow and settle
    // back to 2.0.
    driver.Step(10, 0.1f);
    for (GameObject* part : parts) {
        EXPECT_NEAR(part->GetTransform().LocalScale().x, 2.0f, 1e-4f) << part->Name();
    }
    EXPECT_EQ(done, 1);
}

TEST_F(BaseUITest, TheTipsLaterPartsRunExactlyTheirIntervalsBehindTheFirst)
{
    RecordingScreen& screen = MakeScreen();
    GameObject& node = GameObject::Create("Tip");
    const std::vector<GameObject*> parts = TipRow(node, 4);
    screen.PlayTipAnimation(node.GetTransform(), [] {});
    // Parts 1 to 3 grow to 1.1 over 0.3 s, starting 0.15, 0.25 and 0.35 s after the first.
    const double dt = static_cast<double>(1.0f / 60.0f);
    // 45 frames make 0.75 s, past the end of the last part's growth at 0.35 + 0.3 = 0.65 s.
    for (int frame = 1; frame <= 45; ++frame) {
        driver.Step(1, 1.0f / 60.0f);
        const double now = frame * dt;
        for (int i = 1; i <= 3; ++i) {
            // Time since this part started: 0.05 + 0.1 * i is 0.15 for part 1, 0.25 for part 2 and
            // 0.35 for part 3. In frame 18, at 0.3 s, part 1 has run 0.15 s, half its growth.
            const double ran = now - (0.05 + 0.1 * i);
            // Only the growth is compared; before it the part has not started, and after it the
            // part is settling back from 1.1.
            if (ran <= 0.0 || ran >= 0.3) {
                continue;
            }
            const double expected = 1.1 * engine::EvaluateEase(engine::kDefaultEase, ran / 0.3);
            // The comparison follows the curve in each frame, so a part that started even one
            // frame late would show up and not just a wrong final size.
            EXPECT_NEAR(parts[static_cast<std::size_t>(i)]->GetTransform().LocalScale().x, expected, 2e-3)
                << "part " << i << " frame " << frame;
        }
    }
}

} // namespace
