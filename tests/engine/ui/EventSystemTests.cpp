/*
 * Drives simulated taps and drags through a UI scene and checks which objects hear about them, and
 * in what order. Handlers write short names into the shared recorder rec, and the tests compare
 * that list with the sequence they expect. The driver's pointer calls run frames themselves, so a
 * press and its release are handled in different frames. Entries pile up until Clear, so a later
 * expectation may still include earlier taps. The cases go from picking the target, through click
 * and drag, to switching the event system off and to scene objects hit through a camera.
 */
#include "UiTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/PointerEventData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::EventTrigger;
using engine::Vector2;
using Type = engine::EventTrigger::EventType;

// Records every pointer event of a trigger under the object's name.
void Watch(EventTrigger& trigger, engine::testing::Recorder& rec, const std::string& name)
{
    const std::pair<Type, const char*> kinds[] = {{Type::PointerDown, "down"},   {Type::PointerUp, "up"},
                                                  {Type::PointerClick, "click"}, {Type::BeginDrag, "begin"},
                                                  {Type::Drag, "drag"},          {Type::EndDrag, "end"}};
    for (const auto& [type, label] : kinds) {
        const std::string entry = name + " " + label;
        // The entry text is captured by value because it dies with this loop pass, while rec is
        // captured by reference and must outlive the trigger's subscriptions.
        trigger.On(type).Subscribe([&rec, entry](engine::PointerEventData&) { rec.Record(entry); });
    }
}

class EventSystemTest : public uitest::UiScene {};

// Notes each Update, ahead of every other component.
class EarlyUpdate : public engine::Component {
public:
    engine::testing::Recorder* rec = nullptr;
    // Being first among the components is what makes the test below telling: a click delivered
    // from some component's Update would be noted after that frame's "update", not before it.
    int ExecutionOrder() const override { return -100000; }

protected:
    void Update() override { rec->Record("update"); }
};

TEST_F(EventSystemTest, PointerEventsAreDeliveredInTheInputStepBeforeAnyUpdate)
{
    MakeButton("Button", {360, 640}, {100, 100});
    engine::GameObject::Create("Early").AddComponent<EarlyUpdate>().rec = &rec;
    // Runs the new component's first frame before the log is cleared, so that only the two pointer
    // frames are counted.
    driver.Step(1);
    rec.Clear();
    driver.PointerDown({360, 640});
    driver.PointerUp({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"update", "Button", "update"}));
}

TEST_F(EventSystemTest, ATapClicksTheTopmostButtonThatTakesIt)
{
    engine::Button& under = MakeButton("Under", {360, 640}, {200, 100});
    engine::Button& over = MakeButton("Over", {360, 640}, {200, 100});
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Over"})) << "the later sibling is drawn, and tapped, on top";

    // An image that is no raycast target lets the tap through, so this one reaches Under.
    // Deactivating Under as well leaves nothing to click, which is why three taps give only two
    // entries.
    over.GetComponent<engine::Image>()->SetRaycastTarget(false);
    driver.TapAt({360, 640});
    under.GetGameObject().SetActive(false);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Over", "Under"}));
    driver.TapAt({100, 100});
    EXPECT_EQ(rec.Entries().size(), 2u) << "a tap on empty screen clicks nothing";
}

TEST_F(EventSystemTest, AFadeGroupThatDoesNotBlockRaycastsLetsTheTapReachTheControlBehind)
{
    MakeButton("Behind", {360, 640}, {200, 100});
    engine::RectTransform& guide = Fill("Guide");
    engine::FadeGroup& group = guide.GetGameObject().AddComponent<engine::FadeGroup>();
    group.SetBlocksRaycasts(false);
    MakeButton("Front", {360, 640}, {200, 100}, &guide);

    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Behind"}));

    group.SetBlocksRaycasts(true);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Behind", "Front"}));

    // Not interactable: the front button still takes the tap, so nothing is clicked.
    group.SetInteractable(false);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries().size(), 2u);

    // A group that ignores its parents decides alone.
    group.SetInteractable(true);
    // Guide's group lets taps through again, so if Front still followed it, the last entry would
    // become Behind.
    group.SetBlocksRaycasts(false);
    engine::FadeGroup& inner = guide.GetGameObject().Find("Front")->AddComponent<engine::FadeGroup>();
    inner.SetIgnoreParentGroups(true);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries().back(), "Front");
}

TEST_F(EventSystemTest, AMaskKeepsTapsOutsideItFromWhatItClips)
{
    MakeButton("Background", {360, 640}, {720, 1280});
    engine::RectTransform& viewport = Box("Viewport", {360, 640}, {200, 200});
    viewport.GetGameObject().AddComponent<engine::Image>().SetRaycastTarget(false);
    viewport.GetGameObject().AddComponent<engine::Mask>();
    // Positions count from the parent's corner: {100, 100} is the middle of the 200-unit viewport.
    // The row is therefore centred at 360 and spans 60 to 660, while the mask shows 260 to 460, so
    // the second tap at 600 is on the row but clipped.
    MakeButton("Row", {100, 100}, {600, 50}, &viewport); // runs far beyond the viewport

    driver.TapAt({360, 640});
    driver.TapAt({600, 640}); // on the row, outside the mask
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Row", "Background"}));
}

TEST_F(EventSystemTest, ANestedCanvasWithAHigherSortingOrderIsOnTop)
{
    // Popup comes before Later among the siblings, so only its sorting order can put it on top.
    engine::RectTransform& popup = Fill("Popup");
    engine::Canvas& nested = popup.GetGameObject().AddComponent<engine::Canvas>();
    popup.GetGameObject().AddComponent<engine::GraphicRaycaster>();
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(10);
    MakeButton("PopupButton", {360, 640}, {100, 100}, &popup);
    MakeButton("Later", {360, 640}, {100, 100}); // a later sibling, but on the lower order

    driver.TapAt({360, 640});
    nested.SetSortingOrder(-1);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"PopupButton", "Later"}));

    // A canvas without a raycaster takes no taps at all.
    popup.GetGameObject().GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    // Order 10 would put the popup on top again, so it is the disabled raycaster alone that keeps
    // the tap from PopupButton.
    nested.SetSortingOrder(10);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries().back(), "Later");
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameInteractableControl)
{
    engine::Button& left = MakeButton("Left", {200, 640}, {100, 100});
    MakeButton("Right", {500, 640}, {100, 100});
    engine::RectTransform& label = Fill("Label", left.GetGameObject().GetComponent<engine::RectTransform>());
    label.GetGameObject().AddComponent<engine::Label>().SetText("OK");

    driver.TapAt({200, 640}); // lands on the label; the button above it takes the click
    // A press on Left released over Right clicks neither: the list still holds only the click from
    // the tap.
    driver.PointerDown({200, 640});
    driver.PointerUp({500, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Left"}));

    left.SetInteractable(false);
    driver.TapAt({200, 640});
    EXPECT_EQ(rec.Entries().size(), 1u);
}

TEST_F(EventSystemTest, DownUpAndClickReachTheHandlersInOrder)
{
    engine::RectTransform& panel = Box("Panel", {360, 640}, {300, 300});
    panel.GetGameObject().AddComponent<engine::Image>();
    Watch(panel.GetGameObject().AddComponent<EventTrigger>(), rec, "Panel");

    driver.DragAt({360, 640}, {365, 640}, 2); // under the 10-pixel threshold: still a tap
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Panel down", "Panel up", "Panel click"}));

    // Past the threshold it is a drag. A handler that takes both the press and the drag still hears
    // the click when the pointer comes up over it, with the drag flag still set, before the drag ends.
    rec.Clear();
    bool draggingAtClick = false;
    panel.GetGameObject()
        .GetComponent<EventTrigger>()
        ->On(Type::PointerClick)
        .Subscribe([&](engine::PointerEventData& data) { draggingAtClick = data.dragging; });
    // Three moves of 20 pixels each. The first already exceeds the threshold, so the begin and the
    // first drag come from the same move, which gives one begin and three drags.
    driver.DragAt({360, 640}, {360, 700}, 3);
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Panel down", "Panel begin", "Panel drag", "Panel drag",
                                                       "Panel drag", "Panel up", "Panel click", "Panel end"}));
    EXPECT_TRUE(draggingAtClick);
}

TEST_F(EventSystemTest, DraggingFromAButtonMovesTheDragHandlerAboveAndCancelsTheClick)
{
    engine::RectTransform& list = Box("List", {360, 640}, {400, 400});
    list.GetGameObject().AddComponent<engine::Image>();
    // The trigger listens for the press and the click too, so the absence of "List down" and "List
    // click" in the log shows that the row's button took the press.
    Watch(list.GetGameObject().AddComponent<EventTrigger>(), rec, "List");
    engine::RectTransform& row = Box("Row", {200, 200}, {300, 60}, &list);
    row.GetGameObject().AddComponent<engine::Image>();
    row.GetGameObject().AddComponent<engine::Button>().OnClick().Subscribe(rec.Callback("Row click"));

    // Four moves of 20 pixels. The button handles no drag, so the search for a drag handler goes
    // on up to the list. Unlike the panel in the test above, the press and the drag then belong to
    // different objects, and the press is given up.
    driver.DragAt({360, 640}, {360, 560}, 4);
    EXPECT_EQ(rec.Entries(),
              (std::vector<std::string>{"List begin", "List drag", "List drag", "List drag", "List drag", "List end"}))
        << "the row's button took the press; the drag went to the list and the click was cancelled";
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries().back(), "Row click");
}

TEST_F(EventSystemTest, TheInputSwitchTurnsPointerEventsOffButNotRawInput)
{
    MakeButton("Button", {360, 640}, {100, 100});
    // While disabled, the event system is no longer the current one, but the driver's input is
    // still read, so the raw pointer state goes on changing.
    events.SetEnabled(false);
    EXPECT_EQ(engine::EventSystem::Current(), nullptr);
    driver.PointerDown({360, 640});
    EXPECT_TRUE(engine::Input::PrimaryPointerDown());
    driver.PointerUp({360, 640});
    EXPECT_TRUE(rec.Empty());

    events.SetEnabled(true);
    EXPECT_EQ(engine::EventSystem::Current(), &events);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Button"}));
}

TEST_F(EventSystemTest, SwitchingInputOffMidPressDropsThePress)
{
    MakeButton("Button", {360, 640}, {100, 100});
    driver.PointerDown({360, 640});
    // The button already holds the press here. After a frame with the system off, the release
    // finds no press to complete, even though the system is on again and the pointer never left
    // the button.
    events.SetEnabled(false);
    driver.Step(1);
    events.SetEnabled(true);
    driver.PointerUp({360, 640});
    EXPECT_TRUE(rec.Empty());
}

TEST_F(EventSystemTest, AClickThatSwitchesInputOffEndsItsOwnPressAndTheNextTapStartsAfresh)
{
    engine::Button& button = MakeButton("Button", {360, 640}, {100, 100});
    // Turns the system off while it is still delivering this click. The handler runs again on the
    // second tap, so the system ends up off there too.
    button.OnClick().Subscribe([this] { events.SetEnabled(false); });
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Button"}));
    EXPECT_EQ(engine::EventSystem::Current(), nullptr);
    events.SetEnabled(true);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Button", "Button"}));
}

TEST_F(EventSystemTest, ScenePointerEventsComeThroughCameraRaycasters)
{
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetMainCamera(true);
    cameraObject.AddComponent<engine::PhysicsRaycaster>();
    // Box has a 3D collider and Card a 2D one, so the camera needs one raycaster of each kind for
    // both to be hit.
    cameraObject.AddComponent<engine::Physics2DRaycaster>();

    engine::GameObject& box = engine::GameObject::Create("Box");
    box.AddComponent<engine::BoxCollider>();
    Watch(box.AddComponent<EventTrigger>(), rec, "Box");
    engine::GameObject& card = engine::GameObject::Create("Card");
    card.GetTransform().SetPosition({2, 0, 0});
    card.AddComponent<engine::BoxCollider2D>();
    Watch(card.AddComponent<EventTrigger>(), rec, "Card");

    const Vector2 boxPoint = Vector2(camera.WorldToScreenPoint({0, 0, 0}));
    const Vector2 cardPoint = Vector2(camera.WorldToScreenPoint({2, 0, 0}));
    driver.TapAt(boxPoint);
    driver.TapAt(cardPoint);
    EXPECT_EQ(rec.Entries(),
              (std::vector<std::string>{"Box down", "Box up", "Box click", "Card down", "Card up", "Card click"}));
    EXPECT_TRUE(events.RaycastAll(boxPoint).front().gameObject == &box);

    // The UI is drawn over the scene and takes the tap first.
    rec.Clear();
    // Box lies right under this button, yet it gets no events from the tap, not even a press.
    MakeButton("Hud", boxPoint, {50, 50});
    driver.TapAt(boxPoint);
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Hud"}));
    EXPECT_TRUE(events.RaycastAll(boxPoint).front().isUi);
}

} // namespace
