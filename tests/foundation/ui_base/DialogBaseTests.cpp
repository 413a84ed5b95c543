/*
 * Drives one dialog through opening, closing, forced requests and destruction, and checks the
 * order in which its hooks and callbacks run. The dialog, a component that notices deactivation,
 * and two notification listeners write into a single log, which the tests compare with an expected
 * sequence. They reach that log through a file-level pointer that the fixture sets and clears.
 * Time moves through the driver's steps, so a check made after 0.25 s lands inside the closing
 * fade and one made after 0.35 s lands behind it. The last test covers the dialog class that waits
 * for its opener and hides the banner.
 */
#include "foundation/ui_base/DialogBase.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/UIEventListener.h"
#include "services/GameData.h"
#include "services/NativeUtils.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"
#include "shell/AudioUtil.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Lets the dialog hooks and the lambdas without captures reach the log of the running fixture.
// Null whenever no fixture is alive.
std::vector<std::string>* g_Log = nullptr;

// Drops the entry while no fixture is alive, so objects torn down after the fixture's own
// destructor body can still call it.
void Record(const std::string& entry)
{
    if (g_Log != nullptr) {
        g_Log->push_back(entry);
    }
}

/// The test dialog: its close button closes it, and every step of closing is recorded.
class TestDialog : public DialogBase {
public:
    // The action given to RegisterCloseButton is separate from closing: a tap records it even when
    // the close itself is dropped.
    void OnItemAwake() override
    {
        AutoBindingUI();
        RegisterCloseButton(GetGameObject(), [] { Record("close action"); });
    }
    void OnBeginHide() override { Record("begin hide"); }
    void OnMaskClick() override { Record("mask click"); }
    void OnItemDestroy() override { Record("destroy"); }

    // Makes the base class's flag readable. The tests expect it to be true during the opening and
    // right after Hide().
    bool Running() const { return m_IsRunning; }
    // The resting place of the frame, where the opening animation has to end.
    const engine::Vector3& FramePos() const { return m_FramePos; }
};

/// A dialog shown by its opener.
class TestDialogEx : public DialogBaseEx {};

/// Records when its object is deactivated.
class ActiveWatch : public engine::Component {
protected:
    // Also runs when an active object is destroyed, so a dialog that is destroyed while open logs
    // "deactivate" before "destroy". One that was hidden before logs it just once.
    void OnDisable() override { Record("deactivate"); }
};

class DialogTest : public foundation_test::ScreenFixture {
protected:
    // Registration by name has to come before Open(), because the component is taken from the
    // loaded template and not added by the test.
    DialogTest()
    {
        g_Log = &log;
        engine::ComponentRegistry::Register<TestDialog>("TestDialog");
        engine::ComponentRegistry::Register<TestDialogEx>("TestDialogEx");
        // Both notifications go to the same log as the dialog's hooks, so their place in the
        // closing sequence can be checked.
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::NextDialog),
                                               engine::Delegate<void()>([] { Record("next dialog"); }));
        NotificationController::Instance().RegisterNotify(
            NotifyConst::RefreshMainActivity,
            NotificationDelegate([](const Notification&) { Record("refresh main"); }));
    }
    // This body runs before the log member and the base fixture are destroyed. Clearing the
    // pointer here keeps later teardown from writing into a dead vector.
    ~DialogTest() override
    {
        NotificationController::Instance().RemoveEventListener(NotifyConst::RefreshMainActivity);
        g_Log = nullptr;
    }

    /// Opens the test dialog by path, as screens open theirs.
    TestDialog& Open()
    {
        GameObject* object = ui.LoadUi("UIManager/Test/TestDialog");
        EXPECT_NE(object, nullptr);
        // Added after loading, so the template does not have to know about the watcher.
        object->AddComponent<ActiveWatch>();
        return *object->GetComponent<TestDialog>();
    }

    // Reads the mask's current opacity: 0.95 when the dialog is fully open, 0 once the closing
    // fade has ended.
    float MaskAlpha(const TestDialog& dialog) const
    {
        return dialog.GetGameObject().FindChild("Mask")->GetComponent<engine::Image>()->GetColor().a;
    }

    // Builds the driver path of a child, so "Frame/Close" becomes "TestDialog/Frame/Close" under
    // the root. An empty argument addresses the dialog itself, without a trailing slash.
    static std::string Path(const std::string& below)
    {
        return below.empty() ? UnderRoot("TestDialog") : UnderRoot("TestDialog/" + below);
    }
    /// A screen point on the mask beside the frame.
    static engine::Vector2 MaskPoint() { return engine::Vector2(20.0f, 20.0f); }

    std::vector<std::string> log;
};

// ----- opening -----

TEST_F(DialogTest, OpensOnItsFirstFrameWithTheMaskFadingInAndTheFrameComingDown)
{
    TestDialog& dialog = Open();
    EXPECT_FALSE(dialog.Interactable());
    EXPECT_NEAR(MaskAlpha(dialog), 0.95f, 1e-6f); // set at creation
    // Copied before the first frame, since the opening then moves the frame away from this place.
    const engine::Vector3 framePos = dialog.FramePos();
    engine::Transform& frame = dialog.GetGameObject().FindChild("Frame")->GetTransform();

    // One frame of 0.1 s is enough to start the opening but not to end it, so the frame hangs
    // above its place and the mask is fainter than its final 0.95.
    driver.Step(1, 0.1f);
    EXPECT_FALSE(dialog.Interactable());
    EXPECT_TRUE(dialog.Running());
    // H is the screen height in pixels / 3, in whole pixels, above the centre.
    EXPECT_EQ(DialogBase::FrameOffscreenY(), static_cast<float>(engine::Screen::Height() / 3));
    EXPECT_GT(frame.LocalPosition().y, framePos.y);
    EXPECT_LT(MaskAlpha(dialog), 0.95f);

    // Together with the first step this makes 0.5 s, which is past the end of the opening. The
    // frame must then stand exactly on its remembered position, hence the comparison without a
    // tolerance.
    driver.Step(4, 0.1f);
    EXPECT_TRUE(dialog.Interactable());
    EXPECT_NEAR(MaskAlpha(dialog), 0.95f, 1e-5f);
    EXPECT_EQ(frame.LocalPosition(), framePos);
    EXPECT_NEAR(frame.GetGameObject().GetComponent<engine::FadeGroup>()->Alpha(), 1.0f, 1e-5f);
}

TEST_F(DialogTest, ADialogTappedDuringItsOpeningStaysOpen)
{
    TestDialog& dialog = Open();
    // With this set, a tap on the mask asks for a close instead of calling OnMaskClick().
    dialog.isMaskClose = true;
    driver.Step(1);
    // Hold the frame still, so that a tap's press and release land on the same button while the mask
    // still fades in.
    engine::Transform& frame = driver.Find(Path("Frame"))->GetTransform();
    // The tween has to go first; left running, it would overwrite the position set on the next
    // line.
    engine::Tweens::Kill(frame);
    frame.SetLocalPosition(dialog.FramePos());
    driver.TapAt(MaskPoint()); // Close() is dropped while the mask fades in
    // The running cooldown proves that the tap reached the mask, so the dialog stayed open because
    // the close was dropped and not because the tap missed.
    EXPECT_TRUE(UIEventListener::Get(*driver.Find(Path("Mask"))).isClickCD);
    ASSERT_TRUE(driver.Tap(Path("Frame/Close")));
    EXPECT_TRUE(dialog.Running());
    // The close button's action and the refresh happen in the click, whether or not the close is dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"close action", "refresh main"}));
    // Long enough for a closing fade to finish, had one of the two taps started it.
    driver.StepSeconds(1.0f);
    EXPECT_TRUE(driver.IsActive(Path("")));
    EXPECT_TRUE(dialog.Interactable());
    EXPECT_NE(driver.Find(Path("Frame")), nullptr);
}

TEST_F(DialogTest, WithoutTheStartAnimationItShowsAtOnceAndStillAnimatesItsClose)
{
    TestDialog& dialog = Open();
    // Called between loading and the first frame, because the opening starts in that frame.
    dialog.ShowStartAnim(false);
    driver.Step(1);
    EXPECT_TRUE(dialog.Interactable());
    EXPECT_NEAR(MaskAlpha(dialog), 0.95f, 1e-6f);
    // Switching off the opening animation leaves the closing one in place, so the dialog is still
    // running right after this call.
    dialog.Hide();
    EXPECT_TRUE(dialog.Running());
    driver.StepSeconds(0.35f);
    // Hide() ends with an inactive object that still exists, which is why the dialog can be read
    // here after its fade.
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    EXPECT_NEAR(MaskAlpha(dialog), 0.0f, 1e-5f);
}

TEST_F(DialogTest, AClickOnTheMaskClosesOrCallsTheHook)
{
    TestDialog& dialog = Open();
    driver.StepSeconds(0.4f);
    driver.TapAt(MaskPoint());
    // A mask click goes to the hook as long as isMaskClose has not been set.
    EXPECT_EQ(log, (std::vector<std::string>{"mask click"}));
    dialog.isMaskClose = true;
    driver.StepSeconds(0.6f); // past the click cooldown
    driver.TapAt(MaskPoint());
    // The second click starts the closing; a further "mask click" would be the last entry if the
    // hook had been called instead.
    EXPECT_EQ(log.back(), "begin hide");
}

// ----- closing -----

TEST_F(DialogTest, ClosingByItsCloseButtonRunsTheStepsInOrderAndDestroysItAfterTheFade)
{
    TestDialog& dialog = Open();
    // Asks for the "next dialog" message when the closing ends.
    dialog.CheckNext = true;
    dialog.SetCloseCallback([] { Record("close callback"); });
    driver.StepSeconds(0.4f);
    ASSERT_TRUE(dialog.Interactable());

    ASSERT_TRUE(driver.Tap(Path("Frame/Close")));
    // These three entries are logged within the tap. The closing starts before the button's action
    // runs, and the refresh follows that action.
    EXPECT_EQ(log, (std::vector<std::string>{"begin hide", "close action", "refresh main"}));
    EXPECT_FALSE(dialog.Interactable());
    EXPECT_NE(driver.Find(Path("")), nullptr);

    // 0.25 s is still inside the closing fade, and the further 0.1 s brings the total to 0.35 s,
    // past its end.
    driver.StepSeconds(0.25f);
    EXPECT_EQ(log.size(), 3u); // still fading
    EXPECT_NE(driver.Find(Path("")), nullptr);
    driver.StepSeconds(0.1f);
    // At the end of the fade the object is deactivated first, then the close callback runs, then
    // the next dialog is announced, and destruction comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"begin hide", "close action", "refresh main", "deactivate",
                                             "close callback", "next dialog", "destroy"}));
    EXPECT_EQ(driver.Find(Path("")), nullptr);
}

TEST_F(DialogTest, CloseWithACallbackRunsItAfterTheHandBackAndBeforeDestruction)
{
    TestDialog& dialog = Open();
    dialog.CheckNext = true;
    dialog.SetCloseCallback([] { Record("close callback"); });
    driver.StepSeconds(0.4f);
    // Closing from code logs neither "close action" nor "refresh main"; those belong to a tap on
    // the close button.
    dialog.Close([] { Record("on close"); });
    dialog.Close([] { Record("second close"); }); // dropped: the fade runs
    driver.StepSeconds(0.4f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin hide", "deactivate", "close callback", "next dialog", "on close",
                                             "destroy"}));
}

TEST_F(DialogTest, TheHandBackHappensOnceAndOnlyWithTheCloseCheck)
{
    TestDialog& dialog = Open();
    dialog.CheckNext = true;
    driver.StepSeconds(0.4f);
    dialog.Hide();
    driver.StepSeconds(0.4f);
    // The dialog was hidden and not destroyed, so it can be shown again. Its second Hide() sends
    // no further message, because the first one used up CheckNext.
    dialog.Show();
    driver.StepSeconds(0.4f);
    dialog.Hide();
    driver.StepSeconds(0.4f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "next dialog"), 1);

    TestDialog& unchecked = dialog;
    // Set again so that the missing message below can be put down to isCloseCheckNextDialog and
    // not to a CheckNext that was already spent.
    unchecked.CheckNext = true;
    unchecked.isCloseCheckNextDialog = false;
    unchecked.SetCloseCallback([] { Record("close callback"); });
    unchecked.Show();
    driver.StepSeconds(0.4f);
    unchecked.Hide();
    driver.StepSeconds(0.4f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "next dialog"), 1);
    // Without the close check the callback is skipped too, not just the message to the queue.
    EXPECT_EQ(std::count(log.begin(), log.end(), "close callback"), 0);
}

TEST_F(DialogTest, ADialogDestroyedDuringItsClosingFadeStillHandsBackToTheQueue)
{
    // What the dialog queue is owed when a CloseAll (a scene load) destroys the dialog: the close
    // callback and the hand-back once, when the close had begun and had not ended. ("deactivate" is
    // the tear-down's; the caller's callback of the cut-short close goes with the dialog.)
    enum class When { Open, MidFade, AfterHide, MidFadeUnchecked };
    // Names the moment at which the dialog is destroyed, the complete log expected afterwards, and
    // a note that is printed when the row fails.
    const struct {
        When when;
        std::vector<std::string> afterDestruction;
        const char* what;
    } cases[] = {
        {When::MidFade,
         {"begin hide", "deactivate", "close callback", "next dialog", "destroy"},
         "the cut-short close ends"},
        {When::AfterHide, {"begin hide", "deactivate", "close callback", "next dialog", "destroy"}, "once only"},
        {When::Open, {"deactivate", "destroy"}, "an open dialog had not begun to close"},
        {When::MidFadeUnchecked, {"begin hide", "deactivate", "destroy"}, "no close check, no close hooks"},
    };
    for (const auto& c : cases) {
        // Entries of the previous row would otherwise count towards this one.
        log.clear();
        TestDialog& dialog = Open();
        dialog.CheckNext = true;
        dialog.isCloseCheckNextDialog = c.when != When::MidFadeUnchecked;
        dialog.SetCloseCallback([] { Record("close callback"); });
        driver.StepSeconds(0.4f);
        ASSERT_TRUE(dialog.Interactable()) << c.what;
        if (c.when == When::AfterHide) {
            // Here the closing runs to its end, so the callback and the hand-back are already
            // logged and CloseAll() may add nothing but "destroy".
            dialog.Hide();
            driver.StepSeconds(0.4f);
        } else if (c.when != When::Open) {
            // The fade is cut off after 0.1 s. No row expects "on close", so the test fails if
            // this callback runs.
            dialog.Close([] { Record("on close"); });
            driver.StepSeconds(0.1f);
        }
        ui.CloseAll();
        // Leaves time for a leftover tween or callback to fire, so a second hand-back would show
        // up in the log.
        driver.StepSeconds(1.0f);
        EXPECT_EQ(log, c.afterDestruction) << c.what;
        EXPECT_EQ(driver.Find(Path("")), nullptr) << c.what;
    }
}

TEST_F(DialogTest, ForcedRequests)
{
    TestDialog& dialog = Open();
    dialog.SetCloseCallback([] { Record("close callback"); });
    driver.StepSeconds(0.4f);

    // A forced show during the closing fade keeps the dialog open; the closing never completes.
    dialog.Close();
    // Two frames into the fade, so the forced show meets a closing that is under way.
    driver.Step(2);
    dialog.DoShow(nullptr, true);
    // Longer than the closing fade, so a closing that had survived the forced show would have
    // hidden the dialog by now.
    driver.StepSeconds(1.0f);
    EXPECT_TRUE(dialog.GetGameObject().ActiveSelf());
    EXPECT_TRUE(dialog.Interactable());
    EXPECT_EQ(std::count(log.begin(), log.end(), "close callback"), 0);

    // Without animation: inactive at once, no hooks, no callbacks.
    log.clear();
    dialog.HideForce(false);
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    EXPECT_FALSE(dialog.Interactable());
    // Waits to show that nothing follows later: the watcher's "deactivate" remains the sole entry,
    // without "begin hide" or the close callback.
    driver.StepSeconds(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate"}));
}

TEST_F(DialogTest, ADialogWithoutMaskAndFrameShowsAndHidesAtOnce)
{
    // Built in code without children, so there is no mask or frame to animate and the dialog needs
    // no opening time.
    GameObject& object = GameObject::Create("Bare", &ui.Root()->GetGameObject());
    TestDialog& dialog = object.AddComponent<TestDialog>();
    driver.Step();
    EXPECT_TRUE(dialog.Interactable());
    bool closed = false;
    // The callback has run by the time Close() returns, as the next line checks. The object is
    // then marked for destruction but can still be queried.
    dialog.Close([&closed] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(object.IsDestroying());
}

TEST_F(DialogTest, EveryButtonClicksOnceWithTheCommonSound)
{
    std::vector<std::string> sounds;
    // Declared after the vector and so destroyed before it, while the vector that its lambda
    // writes to still exists.
    engine::ScopedSubscription subscription(AppArchitecture::Interface().RegisterEvent<EvtAudioPlaySound>(
        [&sounds](const EvtAudioPlaySound& e) { sounds.push_back(e.ClipName); }));
    TestDialog& dialog = Open();
    AudioUtil::BindButtonSound(dialog.GetGameObject()); // again: still once
    driver.StepSeconds(0.4f);
    ASSERT_TRUE(driver.Tap(Path("Frame/BtnOk:2")));
    EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonClick"}));
    // The lookup uses the name without the ":2" that the tap path carries.
    EXPECT_NE(dialog.GetItem<engine::Button>("BtnOk"), nullptr);
}

// ----- the banner-aware dialog -----

TEST_F(DialogTest, ADialogBaseExWaitsForItsOpenerAndHidesTheBannerInTheGame)
{
    AdMediationManager& ads = AdMediationManager::Instance();
    ads.OnBannerLoad(true);
    ads.ShowBanner();
    // The scene is set before the dialog is added, because the dialog decides about the banner
    // while it is being added. In the Home scene it leaves the banner alone.
    GameData::CurScene = GameScene::Home;
    GameObject& home = GameObject::Create("HomeDialog", &ui.Root()->GetGameObject());
    TestDialogEx& homeDialog = home.AddComponent<TestDialogEx>();
    EXPECT_FALSE(homeDialog.NeedRecoverBanner());
    EXPECT_TRUE(NativeUtils::IsRealShowBanner());

    GameData::CurScene = GameScene::Game;
    GameObject& game = GameObject::Create("GameDialog", &ui.Root()->GetGameObject());
    TestDialogEx& gameDialog = game.AddComponent<TestDialogEx>();
    // True without a frame in between: the banner is gone, and the dialog remembers that it has to
    // bring it back.
    EXPECT_TRUE(gameDialog.NeedRecoverBanner());
    EXPECT_FALSE(NativeUtils::IsRealShowBanner());

    driver.Step();
    EXPECT_FALSE(gameDialog.Interactable()); // not shown on its first frame
    // Unlike the plain dialog, this one stays closed after its first frame until its opener calls
    // ShowEx().
    gameDialog.ShowEx();
    EXPECT_TRUE(gameDialog.Interactable());
    gameDialog.Hide();
    EXPECT_FALSE(gameDialog.NeedRecoverBanner());

    // The scene is a static value that outlives this test, so it is put back for the tests that
    // follow.
    GameData::CurScene = GameScene::None;
    ads.OnBannerLoad(false);
}

} // namespace
