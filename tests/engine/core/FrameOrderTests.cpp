// The frame's services run in the order Application.h writes down, each one seen through a real part
// that records when it ran: a tap through the event system, a tween, an animation clock member, a
// sound, the render driver.

#include "engine/anim/ClockedComponent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDriver.h"
#include "engine/testing/Driver.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Shared by all the recording parts below, so the order of its lines is the order in which they
// ran within the frame.
std::vector<std::string> g_Log;

void Note(const std::string& line) { g_Log.push_back(line); }

// A press on the screen reaches it through the event system; it notes whether the raw input had
// already taken the press when the event came.
class TapTarget : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override
    {
        // The button reads as pressed only if the input was updated earlier in the frame than the
        // event system, so a wrong order changes the text and fails the comparison.
        Note(engine::Input::GetMouseButtonDown(0) ? "tap" : "tap before the raw input");
    }
};

class Updater : public engine::Component {
protected:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

// A member of the animation clock.
class Ticker : public engine::ClockedComponent {
protected:
    void AnimationTick(float) override { Note("clock"); }
};

class RecordingRenderDriver : public engine::RenderDriver {
public:
    void RenderFrame(engine::Application&) override { Note("render"); }
};

// Does nothing itself; a routine needs a component to start it.
struct RoutineOwner : engine::Component {};

TEST(FrameOrder, TheEnginesServicesRunInTheWrittenOrder)
{
    engine::testing::Driver driver;
    engine::Application& app = driver.App();

    // A press reaches the target only with the whole chain in place: a canvas with a raycaster, an
    // event system, and an image to hit.
    engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
    canvas.GetGameObject().AddComponent<engine::Canvas>();
    canvas.GetGameObject().AddComponent<engine::GraphicRaycaster>();
    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::RectTransform& pad = engine::RectTransform::CreateObject("Pad", &canvas.GetGameObject());
    // Anchors at opposite corners with no size difference stretch the pad over the whole canvas,
    // so the press queued below lands on it.
    pad.SetAnchorMin({0, 0});
    pad.SetAnchorMax({1, 1});
    pad.SetSizeDelta({0, 0});
    pad.GetGameObject().AddComponent<engine::Image>();
    pad.GetGameObject().AddComponent<TapTarget>();

    GameObject& actor = GameObject::Create("Actor");
    actor.AddComponent<Updater>();
    actor.AddComponent<Ticker>();
    auto& owner = actor.AddComponent<RoutineOwner>();
    app.SetRenderDriver(std::make_shared<RecordingRenderDriver>());
    driver.Step(); // Start
    // The warm-up frame has already logged updates and a render, which are not part of the frame
    // under test.
    g_Log.clear();

    engine::MainThread::Post([] { Note("action"); });
    app.AddFrameHook(engine::FramePhase::FixedStep, [](float) { Note("fixed step hook"); });
    app.AddFrameHook(engine::FramePhase::Animation, [](float) { Note("animation hook"); });
    // The first wait carries the routine into the frame under test, where it resumes after Update;
    // the second holds it until after the render. The lambda captures nothing, because a coroutine
    // does not keep its lambda's captures alive.
    owner.StartRoutine(engine::RoutineFrom([]() -> engine::Routine {
        co_await engine::NextFrame();
        Note("routine");
        co_await engine::EndOfFrame();
        Note("end of frame");
    }));
    // The tween's delay and the clip's length are both 0.01 seconds, so both fall due within the
    // single 0.02-second frame stepped below.
    engine::Tweens::DelayedCall(0.01f, [] { Note("tween"); });
    engine::Audio::Recording()->SetClip("Test/Blip", 0.01);
    engine::Audio::Kit().PlayMusic("Test/Blip", false, 1.0f, {}, [] { Note("sound"); });
    GameObject& doomed = GameObject::Create("Doomed");
    struct Doomed : engine::Component {
        void OnDestroy() override { Note("destruction"); }
    };
    doomed.AddComponent<Doomed>();
    // Destruction is deferred: OnDestroy is expected as the last line of the frame, not here.
    engine::Destroy(doomed);
    // Queued input waits for the next frame to take it, so nothing is pressed yet.
    engine::Input::QueueMousePosition({360, 640});
    engine::Input::QueueMouseButton(0, true);
    g_Log.clear();

    // One step of 0.02 seconds must produce each line once, so a service that runs twice fails the
    // comparison as surely as one out of place.
    driver.Step(1, 0.02f);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"action", "fixed step hook", "tap", "Update", "routine", "tween",
                                               "clock", "sound", "animation hook", "LateUpdate", "render",
                                               "end of frame", "destruction"}));
}

// Frame hooks changed by a hook of the same phase: the hooks of a phase are the ones present when it
// began, less those removed meanwhile.
TEST(FrameOrder, HooksChangedDuringTheirPhase)
{
    enum class Change { RemoveLater, RemoveEarlier, AddNew };
    const struct {
        Change change;
        // The whole log over both frames. For RemoveEarlier the first frame gives first and
        // second, and the next gives second alone.
        std::vector<std::string> twoFrames;
        const char* what;
    } cases[] = {
        {Change::RemoveLater, {"first", "first"}, "a hook removed by an earlier hook of its phase does not run"},
        {Change::RemoveEarlier, {"first", "second", "second"}, "removing a hook that already ran leaves the rest"},
        {Change::AddNew, {"first", "second", "first", "second", "added"}, "a hook added in its phase runs next frame"},
    };
    for (const auto& c : cases) {
        // A new driver for each case, so hooks left by one case do not run in the next.
        engine::testing::Driver driver;
        engine::Application& app = driver.App();
        std::vector<std::string> log;
        // Both handles are declared before either hook, because the first hook refers to the
        // second handle before it has been given its value.
        engine::FrameHookHandle first;
        engine::FrameHookHandle second;
        // Limits the change to the first frame; without it AddNew would add another hook in the
        // second frame as well.
        bool changed = false;
        first = app.AddFrameHook(engine::FramePhase::Animation, [&](float) {
            log.push_back("first");
            if (!changed && c.change == Change::RemoveLater) {
                changed = true;
                app.RemoveFrameHook(second);
            }
            if (!changed && c.change == Change::AddNew) {
                changed = true;
                app.AddFrameHook(engine::FramePhase::Animation, [&log](float) { log.push_back("added"); }, 1);
            }
        });
        second = app.AddFrameHook(engine::FramePhase::Animation, [&](float) {
            log.push_back("second");
            if (!changed && c.change == Change::RemoveEarlier) {
                changed = true;
                // This hook removes one that has already run in this phase. Its own place must not
                // be lost, and it has to run again in the next frame.
                app.RemoveFrameHook(first);
            }
        });
        driver.Step(2);
        EXPECT_EQ(log, c.twoFrames) << c.what;
    }
}

} // namespace
