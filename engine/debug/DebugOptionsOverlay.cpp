/*
 * Builds a small debug menu out of ordinary UI objects: a button that toggles a list, and a row in
 * that list for each registered action. The actions and references to the objects sit in one state
 * attached to the application. Actions may be added before or after Init: Build makes rows for
 * those already known, and AddAction makes a row at once when the list exists. A tap on a row goes
 * by name through RunAction, so it runs whatever action is registered under that name at that
 * moment.
 */
#include "engine/debug/DebugOptionsOverlay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace engine::DebugOptionsOverlay {

namespace {

// Above every screen the game sorts (its orders stay far below).
constexpr int kSortingOrder = 32000;
// The open button covers x from 0 to 40 at the left edge and reaches 20 above the middle. The
// list's top left corner sits at (48, 20): 8 to the right of the button, level with its top.
constexpr float kOpenSize = 40.0f;
constexpr float kRowWidth = 320.0f;
constexpr float kRowHeight = 80.0f;
constexpr float kRowGap = 8.0f;

// run is shared so that RunAction can hold on to the function while the entry is replaced or the
// vector grows.
struct Action {
    std::string name;
    std::shared_ptr<std::function<void()>> run;
};

// actions outlives the objects: if root is gone, the next Init can rebuild every row from it.
struct OverlayState {
    int initCount = 0;
    std::vector<Action> actions;
    Ref<GameObject> root;
    Ref<GameObject> list;
};

OverlayState* State()
{
    Application* app = Application::Instance();
    return app != nullptr ? &app->Attachment<OverlayState>() : nullptr;
}

// Both anchors are set to the same point, so the rectangle does not stretch with its parent and
// size is its actual size.
RectTransform& Place(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                     Vector2 size)
{
    RectTransform& rect = RectTransform::CreateObject(name, &parent);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

void Caption(GameObject& parent, const std::string& text, float size)
{
    RectTransform& rect = RectTransform::CreateObject("Text", &parent);
    // Anchors on opposite corners with a zero size delta make the text area fill its parent.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    Label& label = rect.GetGameObject().AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(Color::White());
    // The caption lies over its button and must not catch the taps meant for it.
    label.SetRaycastTarget(false);
}

Button& MakeButton(GameObject& object, const Color& colour)
{
    object.AddComponent<Image>().SetColor(colour);
    return object.AddComponent<Button>();
}

// One row per action, top down, in the order the names were first listed.
void AddRow(OverlayState& state, const Action& action, std::size_t index)
{
    // Before Init there is no list; Build adds the row later.
    if (!state.list) {
        return;
    }
    GameObject& list = *state.list;
    // A row with this name stays as it is. Its handler looks the action up by name, so it needs no
    // update.
    if (list.FindChild(action.name) != nullptr) {
        return;
    }
    // Each row starts 88 below the one before (80 high plus a gap of 8): index 0 at 0, index 1 at
    // -88, index 2 at -176.
    const float y = -static_cast<float>(index) * (kRowHeight + kRowGap);
    RectTransform& row = Place(action.name, list, {0, 1}, {0, 1}, {0, y}, {kRowWidth, kRowHeight});
    Button& button = MakeButton(row.GetGameObject(), Color(0.16f, 0.2f, 0.28f, 0.95f));
    Caption(row.GetGameObject(), action.name, 30.0f);
    // The handler outlives this call, and the action reference points into a vector that may move
    // its entries, so the name is captured by copy.
    const std::string name = action.name;
    button.OnClick().Subscribe([name] {
        // Closes first, so an action that opens the list again has the last word.
        SetListOpen(false);
        RunAction(name);
    });
}

void Build(OverlayState& state)
{
    GameObject& root = RectTransform::CreateObject(kRootName).GetGameObject();
    root.DontDestroyOnLoad();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    // The order only ranks canvases within a layer, so the last sorting layer is chosen as well.
    canvas.SetSortingLayerName(SortingLayer::Layers().back());
    root.AddComponent<GraphicRaycaster>();
    // Buttons need an event system for input; one is added only when the scene has none, to avoid
    // a second.
    if (EventSystem::Current() == nullptr) {
        root.AddComponent<EventSystem>();
    }
    state.root = Ref<GameObject>(&root);

    // Small, on the left edge halfway up: the tools' rows of buttons run along the top and the bottom,
    // and the game's bars along the top and the bottom too.
    RectTransform& open = Place("Open", root, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kOpenSize, kOpenSize});
    Button& openButton = MakeButton(open.GetGameObject(), Color(0.85f, 0.2f, 0.2f, 0.9f));
    Caption(open.GetGameObject(), "DBG", 14.0f);
    openButton.OnClick().Subscribe([] { SetListOpen(!IsListOpen()); });

    // The rows go down from beside the button, to its right.
    RectTransform& list =
        Place("List", root, {0, 0.5f}, {0, 1}, {kOpenSize + 8, kOpenSize / 2}, {kRowWidth, kRowHeight});
    state.list = Ref<GameObject>(&list.GetGameObject());
    // The list starts closed. Its rows are still added below, while it is inactive.
    list.GetGameObject().SetActive(false);
    for (std::size_t i = 0; i < state.actions.size(); ++i) {
        AddRow(state, state.actions[i], i);
    }
}

} // namespace

void Init()
{
    OverlayState* state = State();
    if (state == nullptr) {
        return;
    }
    // The count goes up on each call, also when nothing is built. A later call builds again only
    // if the root object no longer exists.
    if (state->initCount++ == 0 || !state->root) {
        Build(*state);
        Log::Info("Debug options overlay started");
    }
}

int InitCount()
{
    const OverlayState* state = State();
    return state != nullptr ? state->initCount : 0;
}

bool IsStarted() { return InitCount() > 0; }

void AddAction(const std::string& name, std::function<void()> action)
{
    OverlayState* state = State();
    if (state == nullptr) {
        return;
    }
    auto run = std::make_shared<std::function<void()>>(std::move(action));
    const auto found =
        std::find_if(state->actions.begin(), state->actions.end(), [&](const Action& a) { return a.name == name; });
    // Replacing only the function keeps the action's place in the order and its row in the list.
    if (found != state->actions.end()) {
        found->run = std::move(run);
        return;
    }
    state->actions.push_back({name, std::move(run)});
    // The new entry's index is its row number, so rows and ActionNames share one order.
    AddRow(*state, state->actions.back(), state->actions.size() - 1);
}

std::vector<std::string> ActionNames()
{
    std::vector<std::string> names;
    if (const OverlayState* state = State()) {
        for (const Action& action : state->actions) {
            names.push_back(action.name);
        }
    }
    return names;
}

bool RunAction(const std::string& name)
{
    OverlayState* state = State();
    if (state == nullptr) {
        return false;
    }
    for (const Action& action : state->actions) {
        if (action.name == name) {
            // Held by a copy: the action may list another one meanwhile.
            const std::shared_ptr<std::function<void()>> run = action.run;
            // An empty function is skipped, as calling it would throw; the name still counts as
            // found.
            if (*run) {
                (*run)();
            }
            // Returning at once matters: the action may have added entries to the vector, which
            // would invalidate this loop's iterators.
            return true;
        }
    }
    return false;
}

GameObject* Root()
{
    const OverlayState* state = State();
    return state != nullptr ? state->root.Get() : nullptr;
}

void SetListOpen(bool open)
{
    // The list is empty before Init and may be gone if its objects were destroyed; the call then
    // does nothing.
    if (OverlayState* state = State(); state != nullptr && state->list) {
        state->list->SetActive(open);
    }
}

bool IsListOpen()
{
    const OverlayState* state = State();
    return state != nullptr && state->list && state->list->ActiveSelf();
}

} // namespace engine::DebugOptionsOverlay
